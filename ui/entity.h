#pragma once
// The base of every toolkit object: a reference-counted entity with a
// signal for its death, one for the messages it sends, and a tracking
// signal that cuts its receiving connections when it dies.

#include "foundation/core/callback_signal.h"
#include "foundation/core/reference_count.h"
#include "ui/message.h"

#include <string>

namespace kyUI {

class DumpContext;

class Entity : public ky::ReferenceCount {
public:
    Entity();
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Emits messageSignal with the message.
    virtual void send(const Message& message);
    // Sends a new message from this entity passing on previous (may be null).
    virtual void forward(const Message* previous, int code);
    // True on the entity's first writing in this dump run.
    virtual bool dump(DumpContext& context, int indent, const char* label);

    // Every message of source is passed on by this entity with code Forward.
    void connectForwarding(Entity* source);
    template <typename R>
    static void connectMessages(Entity* source, R* receiver, void (R::*member)(const Message&))
    {
        source->messageSignal.connect(new kyRTB::FunctionArgMember<const Message&, R>(receiver, member),
                                      receiver->trackingSignal);
    }

    std::string className() const;
    static int liveEntityCount();

    kyRTB::Signal destroyedSignal;  // Entity*
    kyRTB::Signal messageSignal;    // const Message&
    kyRTB::Signal trackingSignal;

private:
    void forwardReceived(const Message& message);
};

}  // namespace kyUI
