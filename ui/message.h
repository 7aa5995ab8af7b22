#pragma once
// A message that one entity sends to the receivers of its message signal.
// It lives on the sender's stack for one send; a forwarded message points
// at the message it passes on, so the chain can be walked back.

namespace kyUI {

class Entity;

enum MessageCode {
    Forward = 0,
    Value = 1,
    Name = 2,
    Label = 3,
    State = 4,
    Content = 5,
    Structure = 6,
    Appearance = 7,
    Geometry = 8,
    Icon = 9,
    Binding = 10,
};

class Message {
public:
    // A null sender throws NullError.
    Message(Entity* sender, int code);
    // Also throws CycleError when the sender already sent a message of the
    // chain behind previous: nobody forwards a chain it is part of.
    Message(Entity* sender, const Message* previous, int code);
    virtual ~Message() = default;

    Entity* sender() const { return m_sender; }
    const Message* previous() const { return m_previous; }
    int code() const { return m_code; }
    bool startsChain() const { return m_previous == nullptr; }
    const Message& firstOfChain() const;

    // True when entity sent start or any message behind it.
    static bool chainContains(const Message* start, const Entity* entity);
    // The code's name; throws ImplError for Geometry and unknown codes.
    static const char* codeName(int code);

private:
    Entity* m_sender;
    const Message* m_previous;
    int m_code;
};

}  // namespace kyUI
