#pragma once

// A brush profile as brush data carries it, and the selector that the paint
// parameters hold: a built-in definition by index, or a custom definition.
// The selector is 65 plain words, all 0 to start with.

#include <cstdint>

namespace paintcore {

enum ProfileType : int32_t {
    kProfilePolynomial = 0,
    kProfileSolid = 1,
    kProfileSpline = 2,
    kProfileLinear = 3,
};

struct ProfileDefinition {
    static constexpr int kValues = 62;

    // Polynomial: values[0..count-1] are the coefficients; solid: values[0]
    // is the solidity; spline and linear: count points as x, y pairs.
    int32_t count = 0;
    int32_t type = 0;
    float values[kValues] = {};

    ProfileDefinition() = default;
    // Copies only the values the type uses, never more than the 62 there are
    // (the count may come from a file); the rest stay 0.
    ProfileDefinition(int32_t count, int32_t type, const float* values);

    void Zero();
    // Only the values take part.
    bool operator==(const ProfileDefinition& other) const;
    bool operator!=(const ProfileDefinition& other) const { return !(*this == other); }
};

// Selector indices 0..7 name a built-in definition.
constexpr int32_t kCustomProfileIndex = 8;

struct ProfileSelector {
    int32_t index = 0;
    ProfileDefinition definition;

    void Zero();
    // Word for word, index, count and type included: a brush whose
    // selector changes in any word needs a new profile.
    bool Equals(const ProfileSelector& other) const;
};

static_assert(sizeof(ProfileSelector) == 65 * sizeof(int32_t), "the selector is 65 plain words");

}  // namespace paintcore
