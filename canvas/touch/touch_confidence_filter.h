#pragma once
// ZnTouchConfidenceFilter: whether a tablet finger is a real touch. A
// finger becomes confident with its first sample (not its down or up) that
// has a contact of at least 5 by 5 where the size is known, comes 40 ms or
// more after its down or after its latest earlier sample that lay more than
// 5 mm from where it touched, and that the library trusts; it stays so
// until it lifts. One filter per attached device.
#include "canvas/touch/touch_contact.h"

#include <map>

class ZnTouchConfidenceFilter {
public:
    static constexpr double kSettleSeconds = 0.04;
    static constexpr float kSlideMillimetres = 5.0f;
    static constexpr float kSmallestContact = 5.0f;

    // The filtered confidence of the contact at time t.
    bool filter(const ZnTouchContact& c, double t);

private:
    std::map<int, ZnTouchContact> m_references;
    std::map<int, bool> m_confident;
};
