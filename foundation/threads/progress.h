#pragma once
// kyUtil::Progress: the progress of a long operation as a tree of nodes.
// The top-level operation holds a root; each sub-operation gets a child that
// covers a fraction of its parent's range and counts from 0.0 to 1.0 in its
// own terms. Every change is carried up to the root, which holds the overall
// value and owns the notifications. Cancellation is a flag on the root.
//
// A progress tree is used on one thread: nothing here is locked.

#include "foundation/core/callback_signal.h"
#include "foundation/core/reference_count.h"

namespace kyUtil {

class Progress {
public:
    // One node. The base forwards value, the signals, cancellation and the
    // message to the root.
    class Impl : public ky::ReferenceCount {
    public:
        Impl(Impl* parent, double scale);
        ~Impl() override = default;

        virtual void setValue(double value);
        // The overall value, held by the root.
        virtual double value();
        // Each signal is emitted with the Progress* handle that created the
        // root.
        virtual kyRTB::Signal& progressSignal();
        virtual kyRTB::Signal& finishedSignal();
        virtual kyRTB::Signal& messageSignal();
        virtual kyRTB::Signal& cancelQuerySignal();
        virtual void cancel();
        virtual bool isCancelled();
        virtual void setMessage(const char* text);
        virtual const char* message();
        virtual void finish() = 0;

        // Adds delta to this node's own value, capped at 1.0 from above (a
        // NaN is kept), and returns the unclamped delta in the parent's
        // terms.
        double addToOwnValue(double delta);
        double ownValue() const { return m_value; }
        bool isDone() const { return m_done; }
        Impl* parentNode() const { return m_parent.get(); }

    protected:
        ky::RefPtr<Impl> m_parent;  // null for a root
        Impl* m_root;               // not counted; a root points to itself
        double m_value = 0.0;
        double m_scale;
        bool m_done = false;
    };

    // Creates a root whose signals carry this handle.
    Progress();
    // Finishes the node, then drops the reference.
    ~Progress();
    Progress(const Progress&) = delete;
    // Counted assignment: this handle then refers to the other's node.
    Progress& operator=(const Progress& other);

    // Finishes child's node, then makes child a new node that covers
    // fraction of this node's range.
    void subProgress(double fraction, Progress& child);

    void setValue(double value) { m_node->setValue(value); }
    double value() { return m_node->value(); }
    kyRTB::Signal& progressSignal() { return m_node->progressSignal(); }
    kyRTB::Signal& finishedSignal() { return m_node->finishedSignal(); }
    kyRTB::Signal& messageSignal() { return m_node->messageSignal(); }
    kyRTB::Signal& cancelQuerySignal() { return m_node->cancelQuerySignal(); }
    void cancel() { m_node->cancel(); }
    bool isCancelled() { return m_node->isCancelled(); }
    void setMessage(const char* text) { m_node->setMessage(text); }
    const char* message() { return m_node->message(); }
    void finish() { m_node->finish(); }

    Impl* node() const { return m_node.get(); }

private:
    ky::RefPtr<Impl> m_node;
};

}  // namespace kyUtil
