/*
 * Judges finger samples one at a time against the sample the finger touched down with, and
 * remembers the verdict until it lifts. The two maps gain and lose a finger's entry together;
 * samples of a finger whose down was not seen are refused.
 */
#include "canvas/touch/touch_confidence_filter.h"

#include <algorithm>
#include <cmath>

bool ZnTouchConfidenceFilter::filter(const ZnTouchContact& c, double t)
{
    auto reference = m_references.find(c.id);
    if (reference == m_references.end()) {
        if (c.phase == ZnTouchContact::kDown) {
            m_references[c.id] = c;
            m_confident[c.id] = false;
        }
        return false;
    }
    bool& confident = m_confident[c.id];
    if (c.phase == ZnTouchContact::kDown) {
        confident = false;
        return false;
    }
    if (c.phase == ZnTouchContact::kUp) {
        // Copied first, because confident refers into the map entry erased below.
        const bool was = confident;
        m_references.erase(reference);
        m_confident.erase(c.id);
        return was;
    }
    if (confident)
        return true;
    if (c.width >= 0 && c.height >= 0 && (c.width < kSmallestContact || c.height < kSmallestContact))
        return false;
    ZnTouchContact& ref = reference->second;
    // Only the reference's time moves on, not its position: a sample 6 mm away at 30 ms puts the
    // end of the wait at 70 ms.
    if (t - ref.time < kSettleSeconds) {
        const float slide = std::max(std::fabs(c.physicalX - ref.physicalX), std::fabs(c.physicalY - ref.physicalY));
        // A finger still sliding from where it touched waits again.
        if (slide > kSlideMillimetres)
            ref.time = t;
        return false;
    }
    confident = c.confident;
    return confident;
}
