#pragma once
// kyUtil::Initializer: start-up actions that library modules register from
// static objects, run later in dependency order by one call, and shut down
// in the reverse order by another.
//
// Registration happens during static construction and the runs happen on
// one thread; nothing here is locked. Modules must not rely on
// initializeAll having been called.

#include "foundation/core/error.h"

namespace kyUtil {

class Initializer {
public:
    // Registers this object; the destructor does not unregister it.
    Initializer();
    virtual ~Initializer();

    virtual Error initialize() = 0;
    virtual void finalize() {}

    // This initializer must run after other.
    void dependsOn(Initializer* other);

    // Runs every registered initializer, each after those it depends on
    // (directly or through others), otherwise in registration order. A
    // failure does not stop the others; the last failure is returned.
    // Dependencies that form a cycle have no valid order: then nothing runs
    // and an error with initializerCycleError is returned. Either
    // way the registrations are used up: new ones start a new registry.
    static Error initializeAll();
    // Finalizes the initializers that have run, newest first.
    static void finalizeAll();

    // How many times the ordering walk reached this initializer: once for
    // itself and once for every path of dependencies leading to it.
    int visitCount = 0;
};

// The code initializeAll returns for a dependency cycle.
constexpr int initializerCycleError = -2;

}  // namespace kyUtil
