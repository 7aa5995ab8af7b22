// One pool of idle evaluators per evaluator type, shared by every thread
// under the kernel's pool lock. Evaluators are kept only while pooling is on.
#pragma once

#include <new>
#include <vector>

#include "geometry/ag_kernel.h"

namespace kyAG {

template <class Eval>
class EvaluatorPool {
public:
    // An idle evaluator, or a new one (null when memory is short). The caller
    // configures it.
    static Eval* take()
    {
        Eval* e = nullptr;
        ag_bs_pool_enter();
        auto& idle = kept();
        if (!idle.empty()) {
            e = idle.back();
            idle.pop_back();
        }
        ag_bs_pool_leave();
        return e ? e : new (std::nothrow) Eval;
    }

    // Keeps e for the next take, or deletes it when pooling is off or the
    // list cannot grow.
    static void giveBack(Eval* e)
    {
        if (!e)
            return;
        if (!ag_bs_pool_active()) {
            delete e;
            return;
        }
        ag_bs_pool_enter();
        bool isKept = false;
        try {
            kept().push_back(e);
            isKept = true;
        } catch (const std::bad_alloc&) {
        }
        ag_bs_pool_leave();
        if (!isKept)
            delete e;
    }

private:
    // Never destroyed, and made in static storage rather than on the heap:
    // evaluators may come back while the program exits, the kept ones stay
    // reachable for the leak checker, and making the pool allocates nothing.
    static std::vector<Eval*>& kept()
    {
        using List = std::vector<Eval*>;
        alignas(List) static unsigned char storage[sizeof(List)];
        static List* list = new (storage) List;
        return *list;
    }
};

}  // namespace kyAG
