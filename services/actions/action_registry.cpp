/*
 * Maps type names to factory functions and lets the matching factory build the action.
 * kyActionRegistrar objects fill the one shared map through instance(), and createAction reads it.
 */
#include "services/actions/action_registry.h"

#include "foundation/log/debug_output.h"

kyActionRegistry& kyActionRegistry::instance()
{
    static kyActionRegistry registry;
    return registry;
}

void kyActionRegistry::registerAction(const kyString::CString& name, Factory factory)
{
    // The map's key is its own copy of the text, so the name need not outlive the call.
    factories[name.c_str()] = factory;
}

kyAction* kyActionRegistry::createAction(const kyString::CString& name, const kyDictionary* properties,
                                         const kyAction::EventList& events) const
{
    const auto found = factories.find(name.c_str());
    // A name registered with a null factory is treated like an unknown one.
    if (found == factories.end() || !found->second)
        return nullptr;
    return found->second(properties, events);
}

kyAction* kyActionRegistry::createActionWithoutProperties(const kyString::CString& name) const
{
    // The null dictionary and the empty list tell the factory to apply neither parameters nor
    // events.
    return createAction(name, nullptr, kyAction::EventList());
}

void kyActionRegistry::dump() const
{
    kyDebugTools::kyDebugOutput& output = actionRegisterOutput();
    output.beginBlock(u"Registered Actions");
    for (const auto& entry : factories)
        output.print("Action %s\n", entry.first.c_str());
    output.endBlock();
}

kyActionRegistrar::kyActionRegistrar(const kyString::CString& name, kyActionRegistry::Factory factory)
{
    kyActionRegistry::instance().registerAction(name, factory);
}

kyDebugTools::kyDebugOutput& actionRegisterOutput()
{
    static kyDebugTools::kyDebugOutput output("actionRegister", "ActionRegister.dbg");
    return output;
}
