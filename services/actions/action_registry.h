#pragma once
// kyActionRegistry: the process-wide map from an action's type name to the
// factory that recreates it (from a recording, say). Registration happens
// during static initialisation through kyActionRegistrar objects; the
// registry is made on first use, so it exists before the first of them.
#include "services/actions/action.h"

#include <map>
#include <string>

class kyActionRegistry {
public:
    // Creates the action, applies the properties when given and appends the
    // events when there are any; null when it cannot.
    using Factory = kyAction* (*)(const kyDictionary* properties, const kyAction::EventList& events);

    static kyActionRegistry& instance();

    // A later registration under the same name replaces the earlier one.
    void registerAction(const kyString::CString& name, Factory factory);
    // Null when the name (compared exactly) is not registered.
    kyAction* createAction(const kyString::CString& name, const kyDictionary* properties,
                           const kyAction::EventList& events) const;
    kyAction* createActionWithoutProperties(const kyString::CString& name) const;
    // The registered names, in order, to the "actionRegister" output.
    void dump() const;

    std::map<std::string, Factory> factories;
};

// Registers a factory when constructed; one static object per action class.
class kyActionRegistrar {
public:
    kyActionRegistrar(const kyString::CString& name, kyActionRegistry::Factory factory);
};

// The "actionRegister" output, which receives kyActionRegistry::dump.
kyDebugTools::kyDebugOutput& actionRegisterOutput();
