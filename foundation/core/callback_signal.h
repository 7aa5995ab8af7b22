#pragma once
// kyRTB: the program's callbacks. A function object binds a free function or
// a receiver and one of its member functions; a Signal is a list of
// Connections, each owning one function object, and an emit calls every
// live connection, newest first.
//
// Any callback may disconnect anything, itself included, or destroy the
// signal that is calling it: a connection disconnected while an emit is
// inside it is only marked, and goes when the emit leaves it. A receiver
// that passes its own tracking signal to connect is disconnected everywhere
// when that tracking signal dies, and vice versa.
//
// Nothing here is locked: a signal, its connections and its receivers are
// used by one thread at a time.

#include <cstdint>

namespace kyRTB {

class FunctionBase {
public:
    virtual ~FunctionBase() = default;
    virtual bool matchesFunction(const void* function) const
    {
        (void)function;
        return false;
    }
    virtual bool matchesObject(const void* object) const
    {
        (void)object;
        return false;
    }
};

class FunctionVoid : public FunctionBase {
public:
    virtual void call() = 0;
};

class FunctionVoidGlobal : public FunctionVoid {
public:
    using Fn = void (*)();
    explicit FunctionVoidGlobal(Fn function) : m_function(function) {}
    void call() override { m_function(); }
    bool matchesFunction(const void* function) const override
    {
        return function == reinterpret_cast<const void*>(m_function);
    }

private:
    Fn m_function;
};

template <typename C>
class FunctionVoidMember : public FunctionVoid {
public:
    using Member = void (C::*)();
    FunctionVoidMember(C* receiver, Member member) : m_receiver(receiver), m_member(member) {}
    void call() override { (m_receiver->*m_member)(); }
    bool matchesObject(const void* object) const override { return object == m_receiver; }

private:
    C* m_receiver;
    Member m_member;
};

template <typename A>
class FunctionArg : public FunctionBase {
public:
    virtual void call(A a) = 0;
};

template <typename A, typename C>
class FunctionArgMember : public FunctionArg<A> {
public:
    using Member = void (C::*)(A);
    FunctionArgMember(C* receiver, Member member) : m_receiver(receiver), m_member(member) {}
    void call(A a) override { (m_receiver->*m_member)(a); }
    bool matchesObject(const void* object) const override { return object == m_receiver; }

private:
    C* m_receiver;
    Member m_member;
};

template <typename A, typename B>
class Function2Args : public FunctionBase {
public:
    virtual void call(A a, B b) = 0;
};

template <typename A, typename B, typename C>
class Function2ArgsMember : public Function2Args<A, B> {
public:
    using Member = void (C::*)(A, B);
    Function2ArgsMember(C* receiver, Member member) : m_receiver(receiver), m_member(member) {}
    void call(A a, B b) override { (m_receiver->*m_member)(a, b); }
    bool matchesObject(const void* object) const override { return object == m_receiver; }

private:
    C* m_receiver;
    Member m_member;
};

// Helpers that deduce the template arguments.
template <typename C>
FunctionVoid* bind(C* receiver, void (C::*member)())
{
    return new FunctionVoidMember<C>(receiver, member);
}
template <typename A, typename C>
FunctionArg<A>* bind(C* receiver, void (C::*member)(A))
{
    return new FunctionArgMember<A, C>(receiver, member);
}
template <typename A, typename B, typename C>
Function2Args<A, B>* bind(C* receiver, void (C::*member)(A, B))
{
    return new Function2ArgsMember<A, B, C>(receiver, member);
}
inline FunctionVoid* bind(void (*function)()) { return new FunctionVoidGlobal(function); }

class Signal;

// Keeps a template argument out of deduction, so that it must be named.
template <typename T>
struct NamedTypeOf {
    using type = T;
};
template <typename T>
using NamedType = typename NamedTypeOf<T>::type;

// One node of a signal's list. Callers keep a Connection* only as a handle
// for disconnect and block; they never delete it.
class Connection {
public:
    explicit Connection(Signal* owner) : owner(owner) {}
    ~Connection() { deleteFunction(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void acquire() { ++busyCount; }
    // Performs a disconnect that arrived while busy, once the last emit has
    // left; the node may be gone afterwards. Inline: every emit passes here
    // once per connection, and almost always finds nothing pending.
    void release()
    {
        if (--busyCount == 0 && disconnectPending)
            disconnect();
    }
    void block() { ++blockCount; }
    void unblock() { --blockCount; }
    bool isBlocked() const { return blockCount > 0; }
    // Removes the node and its partner; a busy node is only marked and goes
    // at its last release.
    void disconnect();
    void deleteFunction();

    Connection* next = nullptr;
    Connection* prev = nullptr;
    FunctionBase* function = nullptr;  // owned; null in a tracking signal
    Signal* owner;                     // null once detached
    Connection* partner = nullptr;
    std::uint16_t busyCount = 0;
    std::int16_t blockCount = 0;
    bool disconnectPending = false;
};

class Signal {
public:
    Signal() = default;
    ~Signal() { disconnectAll(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection* newConnection();
    // The connection owns fn from now on.
    Connection* connect(FunctionBase* fn);
    // As connect, and also links a partner node into the receiver's tracking
    // signal, so the death of either side removes both.
    Connection* connect(FunctionBase* fn, Signal& tracker);
    void disconnect(Connection* c);
    void disconnectObject(const void* object);
    void disconnectAll();

    Connection* findByFunction(const void* function) const;
    // Pending connections are not found.
    Connection* findByObject(const void* object) const;

    void block(Connection* c);
    void unblock(Connection* c);
    // True for a connection of another signal.
    bool isBlocked(Connection* c) const;

    int count() const;
    bool hasConnections() const { return m_first != nullptr; }

    // Calls every live, unblocked connection, newest first. Connections made
    // during the emit are not called by it.
    //
    // The signal is not typed: the emit's argument types are the signature,
    // and every connected function object must have exactly that one. They
    // are therefore never deduced from the arguments but named by the
    // caller, as in emit<int>(3) or emit<const Event&, bool>(event, true).
    void emit()
    {
        walk([](Connection* c) { static_cast<FunctionVoid*>(c->function)->call(); });
    }
    template <typename A>
    void emit(NamedType<A> a)
    {
        walk([&a](Connection* c) { static_cast<FunctionArg<A>*>(c->function)->call(a); });
    }
    template <typename A, typename B>
    void emit(NamedType<A> a, NamedType<B> b)
    {
        walk([&a, &b](Connection* c) { static_cast<Function2Args<A, B>*>(c->function)->call(a, b); });
    }

    Connection* first() const { return m_first; }

private:
    friend class Connection;

    bool contains(const Connection* c) const { return c != nullptr && c->owner == this; }
    void pushFront(Connection* c);

    // The walk never touches the signal after a callback: the callback may
    // have destroyed it. It reads a node's next only after the call and
    // holds the node alive (acquire) meanwhile. A node it does not call
    // (blocked, or going) needs no holding: nothing runs before its next is
    // read.
    template <typename Call>
    void walk(Call call)
    {
        Connection* node = m_first;
        while (node) {
            if (node->disconnectPending || node->blockCount != 0) {
                node = node->next;
                continue;
            }
            node->acquire();
            call(node);
            Connection* next = node->next;
            node->release();
            node = next;
        }
    }

    Connection* m_first = nullptr;
};

}  // namespace kyRTB
