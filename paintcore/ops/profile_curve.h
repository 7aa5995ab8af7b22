#pragma once

// A brush profile curve as the paint parameters carry it: 65 words, the
// first the profile kind, all 0 to start with.

#include <cstdint>

namespace paintcore {

struct ProfileCurve {
    static constexpr int kWords = 65;
    int32_t words[kWords] = {};

    bool Equals(const ProfileCurve& other) const;
};

}  // namespace paintcore
