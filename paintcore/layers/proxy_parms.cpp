/*
 * Creates, hands over and deletes the two signal lists of a proxy period, so that each list is
 * freed once, by its last holder.
 */
#include "paintcore/layers/proxy_parms.h"

namespace paintcore {

ProxyParms::ProxyParms(int32_t keep_, int32_t level_)
    : keep(keep_), level(level_), commitQuery(new kyRTB::Signal), committed(new kyRTB::Signal)
{}

ProxyParms::~ProxyParms() { DeleteLists(); }

void ProxyParms::MoveFrom(ProxyParms& other)
{
    keep = other.keep;
    level = other.level;
    // Moving a record onto itself stops here, or DeleteLists would free the very lists about to be
    // taken.
    if (&other == this)
        return;
    DeleteLists();
    commitQuery = other.commitQuery;
    committed = other.committed;
    other.commitQuery = nullptr;
    other.committed = nullptr;
}

// A signal disconnects its listeners when it goes.
void ProxyParms::DeleteLists()
{
    delete commitQuery;
    delete committed;
    commitQuery = nullptr;
    committed = nullptr;
}

}  // namespace paintcore
