/*
 * Builds messages, links a forwarded one to its predecessor and walks those links back; the links
 * are plain pointers, so a predecessor must outlive the messages that point at it.
 */
#include "ui/message.h"

#include "ui/errors.h"

namespace kyUI {

Message::Message(Entity* sender, int code) : Message(sender, nullptr, code) {}

Message::Message(Entity* sender, const Message* previous, int code)
    : m_sender(sender), m_previous(previous), m_code(code)
{
    if (!sender)
        throw NullError();
    // A null previous makes an empty walk and passes. If A sends and B forwards, A cannot forward
    // B's message in turn.
    if (chainContains(previous, sender))
        throw CycleError();
}

const Message& Message::firstOfChain() const
{
    const Message* message = this;
    while (message->m_previous)
        message = message->m_previous;
    return *message;
}

bool Message::chainContains(const Message* start, const Entity* entity)
{
    for (const Message* message = start; message; message = message->m_previous)
        if (message->m_sender == entity)
            return true;
    return false;
}

const char* Message::codeName(int code)
{
    // Geometry messages are sent often but were never given a name.
    static const char* const names[] = {"Forward",   "Value",      "Name",  "Label", "State",  "Content",
                                        "Structure", "Appearance", nullptr, "Icon",  "Binding"};
    // The range is tested first, as it guards the array index.
    if (code < 0 || code > 10 || !names[code])
        throw ImplError();
    return names[code];
}

}  // namespace kyUI
