/*
 * Base behaviour for objects that send messages, announce their destruction and describe
 * themselves in a dump. Messages leave through messageSignal; connectForwarding() lets one entity
 * pass on what another sends, each hop wrapping the received message in a new one with itself as
 * sender.
 */
#include "ui/entity.h"

#include "ui/dump_context.h"

#include <cxxabi.h>
#include <cstdint>
#include <cstdlib>
#include <typeinfo>

namespace kyUI {

namespace {
int liveEntities = 0;
}

Entity::Entity() { ++liveEntities; }

Entity::~Entity()
{
    // Must precede the disconnects, or nobody would hear it. Derived parts are already destroyed
    // here, so listeners can rely only on the Entity part.
    destroyedSignal.emit<Entity*>(this);
    --liveEntities;
    trackingSignal.disconnectAll();
    messageSignal.disconnectAll();
    destroyedSignal.disconnectAll();
}

void Entity::send(const Message& message) { messageSignal.emit<const Message&>(message); }

void Entity::forward(const Message* previous, int code)
{
    // Lives on the stack and refers to the previous message, so receivers must not keep its
    // address after the signal returns.
    Message message(this, previous, code);
    messageSignal.emit<const Message&>(message);
}

void Entity::forwardReceived(const Message& message) { forward(&message, Forward); }

void Entity::connectForwarding(Entity* source)
{
    if (source)
        connectMessages(source, this, &Entity::forwardReceived);
}

std::string Entity::className() const
{
    // Dereferencing this yields the most derived class, so overrides of dump() get their own name.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangled buffer comes from malloc() and is freed once copied; on failure it is null,
    // which free() accepts.
    std::free(readable);
    return name;
}

int Entity::liveEntityCount() { return liveEntities; }

bool Entity::dump(DumpContext& context, int indent, const char* label)
{
    // Registered before anything is printed, so the number matches the line written next, and an
    // entity reached again through its own contents gets a reference instead of endless recursion.
    const int line = context.lineOf(this);
    const std::string name = className();
    const unsigned long address = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this));
    if (line < 0) {
        if (label)
            context.print(indent, "entity %s \"%s\" (refs = %d, ptr = 0x%08lx)\n", name.c_str(), label,
                          referenceCount(), address);
        else
            context.print(indent, "entity %s (refs = %d, ptr = 0x%08lx)\n", name.c_str(), referenceCount(), address);
        // Tells an overriding dump() to go on with its own fields.
        return true;
    }
    if (label)
        context.print(indent, "entity %s \"%s\" (refs = %d, ptr = 0x%08lx) written on line %d\n", name.c_str(), label,
                      referenceCount(), address, line);
    else
        context.print(indent, "entity %s (refs = %d, ptr = 0x%08lx) written on line %d\n", name.c_str(),
                      referenceCount(), address, line);
    return false;
}

}  // namespace kyUI
