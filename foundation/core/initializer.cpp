#include "foundation/core/initializer.h"

#include "foundation/containers/container_array_of.h"
#include "foundation/containers/container_list_of.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kyUtil {

namespace {

struct Dependency {
    Initializer* dependent;
    Initializer* prerequisite;
};

// The three program-wide lists, each made on first use.
kyContainer::ArrayOf<Initializer*>* registry = nullptr;
kyContainer::ListOf<Dependency>* dependencies = nullptr;
kyContainer::ArrayOf<Initializer*>* initialized = nullptr;

// The ordering walk counts, for every initializer, one visit for itself and
// one for every path of dependencies that leads to it: count(q) = 1 +
// the sum of count(p) over every pair (p, q). Computing it by depth-first
// search over the dependents, instead of replaying the walk, finds a cycle
// (on which the walk would never end) and costs time linear in the pairs.
class VisitCounter {
public:
    VisitCounter()
    {
        for (Initializer* p : *registry)
            m_index.emplace_back(p, Unseen);
        for (const Dependency& d : *dependencies)
            m_dependents.emplace_back(d.prerequisite, d.dependent);
    }

    // Sets every visitCount; false when the dependencies form a cycle.
    bool run()
    {
        for (Initializer* p : *registry)
            if (!visit(p))
                return false;
        return true;
    }

private:
    enum State { Unseen = 0, Open = 1, Done = 2 };

    State& stateOf(Initializer* p)
    {
        for (auto& entry : m_index)
            if (entry.first == p)
                return entry.second;
        m_index.emplace_back(p, Unseen);  // a dependency outside the registry
        m_unregistered.push_back(p);
        return m_index.back().second;
    }

    bool visit(Initializer* q)
    {
        State& state = stateOf(q);
        if (state == Done)
            return true;
        if (state == Open)
            return false;
        state = Open;
        const bool registered = std::find(m_unregistered.begin(), m_unregistered.end(), q) == m_unregistered.end();
        int count = registered ? 1 : 0;
        for (const auto& edge : m_dependents) {
            if (edge.first != q)
                continue;
            if (!visit(edge.second))
                return false;
            count += edge.second->visitCount;
        }
        q->visitCount = count;
        stateOf(q) = Done;  // the index may have grown: look the slot up again
        return true;
    }

    std::vector<std::pair<Initializer*, State>> m_index;
    std::vector<std::pair<Initializer*, Initializer*>> m_dependents;  // (prerequisite, dependent)
    std::vector<Initializer*> m_unregistered;
};

void dropRegistrations()
{
    delete registry;
    registry = nullptr;
    delete dependencies;
    dependencies = nullptr;
}

}  // namespace

Initializer::Initializer()
{
    if (!registry)
        registry = new kyContainer::ArrayOf<Initializer*>;
    registry->pushBack(this);
}

Initializer::~Initializer() = default;

void Initializer::dependsOn(Initializer* other)
{
    if (!dependencies)
        dependencies = new kyContainer::ListOf<Dependency>;
    dependencies->pushBack(Dependency{this, other});
}

Error Initializer::initializeAll()
{
    if (!registry)
        return Error();
    if (dependencies) {
        VisitCounter counter;
        if (!counter.run()) {
            dropRegistrations();
            return Error(initializerCycleError, "The start-up initializers depend on each other in a cycle");
        }
    }
    if (!initialized)
        initialized = new kyContainer::ArrayOf<Initializer*>;
    initialized->reserve(initialized->size() + registry->size());
    std::stable_sort(registry->begin(), registry->end(),
                     [](const Initializer* a, const Initializer* b) { return a->visitCount > b->visitCount; });
    Error result;
    for (Initializer* p : *registry) {
        Error error = p->initialize();
        initialized->insert(initialized->begin(), p);
        if (error.code() != 0)
            result = error;
    }
    dropRegistrations();
    return result;
}

void Initializer::finalizeAll()
{
    if (!initialized)
        return;
    for (Initializer* p : *initialized)
        p->finalize();
    delete initialized;
    initialized = nullptr;
}

}  // namespace kyUtil
