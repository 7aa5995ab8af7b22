#include "windows/hidpi/resource_scale_scope.h"

#include "services/resources/resource_manager.h"

namespace {

// A scope may be the first user of the manager; it is made then, so no
// scope ever meets a missing one.
kyResourceManager& manager() { return *kyResourceManager::createInstance(); }

}  // namespace

ZnResourceScaleScope::ZnResourceScaleScope(int mode) : m_saved(manager().scaleMode()) { manager().setScaleMode(mode); }

ZnResourceScaleScope::~ZnResourceScaleScope() { manager().setScaleMode(m_saved); }

void ZnResourceScaleScope::set(int mode) { manager().setScaleMode(mode); }
