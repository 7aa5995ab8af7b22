#include "foundation/threads/progress.h"

#include "foundation/strings/cstring.h"

namespace kyUtil {

namespace {

class RootProgress : public Progress::Impl {
public:
    explicit RootProgress(Progress* owner) : Impl(nullptr, 1.0), m_owner(owner) {}

    void setValue(double value) override
    {
        addToOwnValue(value - m_value);
        progressChanged.emit<Progress*>(m_owner);
    }
    double value() override { return m_value; }
    kyRTB::Signal& progressSignal() override { return progressChanged; }
    kyRTB::Signal& finishedSignal() override { return progressFinished; }
    kyRTB::Signal& messageSignal() override { return messageChanged; }
    kyRTB::Signal& cancelQuerySignal() override { return cancelQuery; }
    void cancel() override { m_cancelled = true; }
    bool isCancelled() override
    {
        // Listeners get the chance to cancel before the answer.
        if (!m_cancelled)
            cancelQuery.emit<Progress*>(m_owner);
        return m_cancelled;
    }
    void setMessage(const char* text) override
    {
        m_messageText = text;
        messageChanged.emit<Progress*>(m_owner);
    }
    const char* message() override { return m_messageText.c_str(); }
    // Emits every time it is called.
    void finish() override
    {
        progressFinished.emit<Progress*>(m_owner);
        m_done = true;
    }

private:
    Progress* m_owner;
    bool m_cancelled = false;
    kyString::CString m_messageText;
    kyRTB::Signal progressChanged;
    kyRTB::Signal progressFinished;
    kyRTB::Signal messageChanged;
    kyRTB::Signal cancelQuery;
};

class SubProgress : public Progress::Impl {
public:
    SubProgress(Progress::Impl* parent, double scale) : Impl(parent, scale) {}

    // Completes this node's share of the parent, unless this node or one
    // above it has already finished.
    void finish() override
    {
        for (Progress::Impl* node = this; node; node = node->parentNode()) {
            if (node->isDone()) {
                m_done = true;
                return;
            }
        }
        setValue(1.0);
        m_done = true;
    }
};

}  // namespace

Progress::Impl::Impl(Impl* parent, double scale)
    : m_parent(parent), m_root(parent ? parent->m_root : this), m_scale(scale)
{}

double Progress::Impl::addToOwnValue(double delta)
{
    m_value += delta;
    if (m_value > 1.0)
        m_value = 1.0;
    return delta * m_scale;
}

void Progress::Impl::setValue(double value)
{
    double delta = value - m_value;
    for (Impl* node = this; node->m_parent; node = node->m_parent.get())
        delta = node->addToOwnValue(delta);
    m_root->setValue(m_root->ownValue() + delta);
}

double Progress::Impl::value() { return m_root->value(); }
kyRTB::Signal& Progress::Impl::progressSignal() { return m_root->progressSignal(); }
kyRTB::Signal& Progress::Impl::finishedSignal() { return m_root->finishedSignal(); }
kyRTB::Signal& Progress::Impl::messageSignal() { return m_root->messageSignal(); }
kyRTB::Signal& Progress::Impl::cancelQuerySignal() { return m_root->cancelQuerySignal(); }
void Progress::Impl::cancel() { m_root->cancel(); }
bool Progress::Impl::isCancelled() { return m_root->isCancelled(); }
void Progress::Impl::setMessage(const char* text) { m_root->setMessage(text); }
const char* Progress::Impl::message() { return m_root->message(); }

Progress::Progress() : m_node(new RootProgress(this)) {}

Progress::~Progress() { m_node->finish(); }

Progress& Progress::operator=(const Progress& other)
{
    m_node = other.m_node;
    return *this;
}

void Progress::subProgress(double fraction, Progress& child)
{
    child.m_node->finish();
    child.m_node = new SubProgress(m_node.get(), fraction);
}

}  // namespace kyUtil
