#include "geometry/compact/knot_sharing.h"

#include <algorithm>
#include <cmath>

namespace kyAG {

namespace {

constexpr double kMinGap = 1e-10;

// The knot a run ends on: the first index past it.
int runEnd(const std::vector<int>& group, int start)
{
    int e = start + 1;
    while (e < static_cast<int>(group.size()) && group[e] == group[start])
        ++e;
    return e;
}

// Gives the nodes from `from` on that share group `old` a run of their own.
void splitRun(std::vector<int>& group, int from, int old)
{
    for (int k = from; k < static_cast<int>(group.size()) && group[k] == old; ++k)
        group[k] = from;
}

}  // namespace

void groupKnots(std::vector<double>& values, int degree, int spans, std::vector<int>& group)
{
    const int count = static_cast<int>(values.size());
    group.assign(count, 0);
    if (count == 0)
        return;
    double scale = std::max(std::fabs(values.front()), std::fabs(values.back()));
    scale = std::max(scale, 1e-10);
    const double tol = std::max(0.0, 1e-10 * scale);
    for (int k = 1; k < count; ++k) {
        if (values[k] - values[group[k - 1]] < tol) {
            group[k] = group[k - 1];
            values[k] = values[group[k]];
        } else {
            group[k] = k;
        }
    }
    // The domain's end nodes keep their own double apart from the nodes
    // beyond them.
    const int node0 = degree - 1, noden = degree - 1 + spans;
    if (node0 + 1 < count && group[node0 + 1] == group[node0])
        splitRun(group, node0 + 1, group[node0]);
    if (noden >= 1 && noden < count && group[noden] == group[noden - 1])
        splitRun(group, noden, group[noden]);
    // No run longer than the degree, and distinct runs at least the least
    // gap apart.
    for (bool again = true; again;) {
        again = false;
        for (int s = 0; s < count;) {
            int e = runEnd(group, s);
            if (e - s > degree) {
                int cut = s + degree;
                for (int k = cut; k < e; ++k) {
                    group[k] = cut;
                    values[k] = values[s] + kMinGap;
                }
                again = true;
                break;
            }
            if (e < count && values[e] - values[s] < kMinGap) {
                double a = values[s], b = values[e];
                double c = 0.5e-15 * (std::fabs(a) + std::fabs(b));
                double raised = a + (c > kMinGap ? c : 2e-10);
                int f = runEnd(group, e);
                for (int k = e; k < f; ++k)
                    values[k] = raised;
                again = true;
                break;
            }
            s = e;
        }
    }
}

int mergeCloseSplineKnots(AG_SPLINE* bs)
{
    AG_CNODE* first = ag_bs_first_node(bs);
    std::vector<AG_CNODE*> nodes;
    std::vector<double> values;
    for (AG_CNODE* q = first; q; q = q->next) {
        if (!q->t)
            return -1;
        nodes.push_back(q);
        values.push_back(*q->t);
    }
    std::vector<int> group;
    groupKnots(values, bs->degree, bs->spans, group);
    for (size_t k = 0; k < nodes.size(); ++k) {
        if (group[k] == static_cast<int>(k)) {
            *nodes[k]->t = values[k];
        } else {
            ag_cnode_free_knot(nodes[k]);
            nodes[k]->t = nodes[group[k]]->t;
        }
    }
    return 0;
}

}  // namespace kyAG
