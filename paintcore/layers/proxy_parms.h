#pragma once

// The parameters of one proxy period of a layer stack, with the two signal
// lists through which listeners may learn of its end. Exactly one record
// owns each list at a time: MoveFrom hands them over.

#include "foundation/core/callback_signal.h"

#include <cstdint>

namespace paintcore {

// What `commitQuery` carries: a listener sets `proceed` to 1 to let the
// stack announce the commit through `committed`.
struct ProxyCommitQuery {
    uint8_t* proceed;
    int32_t count;
    const int32_t* positions;
};

struct ProxyParms {
    // 1: the layers work on copies and the end of the period commits
    // nothing; 0: the layers are trimmed and the picture damaged at the end.
    int32_t keep = 0;
    int32_t level = 1;
    // emit<const ProxyCommitQuery&>
    kyRTB::Signal* commitQuery = nullptr;
    // emit<int32_t, const int32_t*> with the count and the positions.
    kyRTB::Signal* committed = nullptr;

    // The stack's own record: no lists.
    ProxyParms() = default;
    // A caller's record: both lists made, empty.
    ProxyParms(int32_t keep, int32_t level);
    ~ProxyParms();
    ProxyParms(const ProxyParms&) = delete;
    ProxyParms& operator=(const ProxyParms&) = delete;

    void MoveFrom(ProxyParms& other);
    void DeleteLists();
};

}  // namespace paintcore
