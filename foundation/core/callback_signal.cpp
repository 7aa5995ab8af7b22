#include "foundation/core/callback_signal.h"

namespace kyRTB {

void Connection::deleteFunction()
{
    delete function;
    function = nullptr;
}

void Connection::disconnect()
{
    if (partner) {
        Connection* other = partner;
        other->partner = nullptr;
        partner = nullptr;
        other->disconnect();
    }
    if (busyCount != 0) {
        disconnectPending = true;
        return;
    }
    if (owner) {
        if (prev)
            prev->next = next;
        else
            owner->m_first = next;
        if (next)
            next->prev = prev;
        next = prev = nullptr;
        owner = nullptr;
    }
    delete this;
}

void Signal::pushFront(Connection* c)
{
    c->next = m_first;
    if (m_first)
        m_first->prev = c;
    m_first = c;
}

Connection* Signal::newConnection()
{
    Connection* c = new Connection(this);
    pushFront(c);
    return c;
}

Connection* Signal::connect(FunctionBase* fn)
{
    Connection* c = newConnection();
    c->function = fn;
    return c;
}

Connection* Signal::connect(FunctionBase* fn, Signal& tracker)
{
    Connection* tracking = tracker.newConnection();
    Connection* c = connect(fn);
    c->partner = tracking;
    tracking->partner = c;
    return c;
}

void Signal::disconnect(Connection* c)
{
    if (contains(c))
        c->disconnect();
}

// The node is held (acquire) while it is disconnected, so its release is what
// frees it. GCC 12 cannot see that the held count stays above zero (it allows
// for the 16-bit count wrapping) and warns of a use after free that cannot
// happen.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
void Signal::disconnectObject(const void* object)
{
    Connection* node = m_first;
    while (node) {
        node->acquire();
        if (node->function && node->function->matchesObject(object))
            node->disconnect();
        Connection* next = node->next;
        node->release();
        node = next;
    }
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

void Signal::disconnectAll()
{
    Connection* node = m_first;
    m_first = nullptr;
    while (node) {
        Connection* next = node->next;
        node->next = node->prev = nullptr;
        node->owner = nullptr;
        node->disconnect();
        node = next;
    }
}

Connection* Signal::findByFunction(const void* function) const
{
    for (Connection* c = m_first; c; c = c->next)
        if (c->function && c->function->matchesFunction(function))
            return c;
    return nullptr;
}

Connection* Signal::findByObject(const void* object) const
{
    for (Connection* c = m_first; c; c = c->next)
        if (!c->disconnectPending && c->function && c->function->matchesObject(object))
            return c;
    return nullptr;
}

void Signal::block(Connection* c)
{
    if (contains(c))
        c->block();
}

void Signal::unblock(Connection* c)
{
    if (contains(c))
        c->unblock();
}

bool Signal::isBlocked(Connection* c) const { return contains(c) ? c->isBlocked() : true; }

int Signal::count() const
{
    int n = 0;
    for (Connection* c = m_first; c; c = c->next)
        ++n;
    return n;
}

}  // namespace kyRTB
