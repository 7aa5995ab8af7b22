/*
 * Checks how profile definitions and selectors are copied, compared and turned into evaluable
 * profiles. A definition holds a count, a type and a fixed array of floats; a selector names a
 * built-in by index or carries a definition of its own. The factory functions return a raw pointer
 * that the caller owns, or null when they refuse, so the tests wrap each result in a unique_ptr at
 * once.
 */
#include "paintcore/stamps/profile_factory.h"
#include "paintcore/stamps/solid_profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace paintcore {
namespace {

using Owned = std::unique_ptr<GenericFunction>;

TEST(ProfileFactory, RefusesCountsBeyondWhatEachTypeHolds)
{
    const float values[ProfileDefinition::kValues] = {1};
    struct Case {
        int32_t type, count;
        bool made;
    };
    // Points take two floats, so 62 values hold 31 of them. Types 4 and -1 name no profile and are
    // refused whatever the count.
    const Case cases[] = {
        {kProfilePolynomial, 8, true},
        {kProfilePolynomial, 9, false},
        {kProfilePolynomial, -1, false},
        {kProfileSolid, 1, true},
        {kProfileSolid, 2, false},
        {kProfileSpline, 31, true},
        {kProfileSpline, 32, false},
        {kProfileLinear, 31, true},
        {kProfileLinear, 32, false},
        {kProfileLinear, -5, false},
        {4, 1, false},
        {-1, 1, false},
    };
    for (const Case& c : cases) {
        // The constructor takes the count before the type, the reverse of the table's columns;
        // both are integers, so a swap would still compile.
        const Owned profile(MakeProfile(ProfileDefinition(c.count, c.type, values), 100));
        EXPECT_EQ(profile != nullptr, c.made) << c.type << " " << c.count;
    }
}

TEST(ProfileFactory, DefinitionCopiesOnlyWhatItsTypeUses)
{
    // Exactly as many values as a definition holds, so a sanitizer build
    // catches any read beyond them.
    std::vector<float> source(ProfileDefinition::kValues, 7.0f);
    const ProfileDefinition solid(1, kProfileSolid, source.data());
    EXPECT_EQ(solid.values[0], 7.0f);
    EXPECT_EQ(solid.values[1], 0.0f);
    // Three points are six floats, so index 5 is the last one copied and index 6 stays zero.
    const ProfileDefinition spline(3, kProfileSpline, source.data());
    EXPECT_EQ(spline.values[5], 7.0f);
    EXPECT_EQ(spline.values[6], 0.0f);
    // A count read from a file never copies past the 62 values.
    const ProfileDefinition huge(100000, kProfileLinear, source.data());
    EXPECT_EQ(huge.values[ProfileDefinition::kValues - 1], 7.0f);
    EXPECT_FALSE(MakeProfile(huge, 100));
    // An unknown type copies nothing, as it gives no size per count.
    const ProfileDefinition unknown(5, 9, source.data());
    EXPECT_EQ(unknown.values[0], 0.0f);
}

TEST(ProfileFactory, DefinitionsCompareByTheirValuesAlone)
{
    // One float is enough because both types take a single value per count; a point type would
    // read two.
    const float values[] = {0.5f};
    EXPECT_EQ(ProfileDefinition(1, kProfileSolid, values), ProfileDefinition(1, kProfilePolynomial, values));
    EXPECT_NE(ProfileDefinition(1, kProfileSolid, values), ProfileDefinition());
    ProfileDefinition zeroed(1, kProfileSolid, values);
    zeroed.Zero();
    EXPECT_EQ(zeroed.count, 0);
    // Checked by itself because the equality below does not look at the type.
    EXPECT_EQ(zeroed.type, 0);
    EXPECT_EQ(zeroed, ProfileDefinition());
}

TEST(ProfileFactory, SolidEdgeWidensForSmallBrushes)
{
    // Edge = s * (size / (255 c) + 1 - 1/c), c = 8 above a solidity of 0.98,
    // else size / 255 * 6 + 2.
    struct Case {
        int index;
        float size, edge;
    };
    // At size 255 the bracket is 1, so the edge is the solidity itself. For index 3 at 127.5, c =
    // 0.5 * 6 + 2 = 5 and the edge is 0.95 * (0.1 + 1 - 0.2) = 0.855. Index 4 at 1020 gives about
    // 1.361: the edge is not held to 1.
    const Case cases[] = {
        {2, 255, 0.9f},  {2, 0, 0.45f},          {3, 127.5f, 0.95f * (0.5 / 5 + 1 - 1.0 / 5)},
        {4, 255, 0.99f}, {4, 0, 0.99f * 0.875f}, {4, 1020, 0.99f * 1.375f},
    };
    for (const Case& c : cases) {
        const Owned profile(MakeBuiltinProfile(c.index, c.size));
        // Stops the test before the downcast below, which is valid only for a solid profile.
        ASSERT_TRUE(profile && profile->IsSolid());
        EXPECT_NEAR(static_cast<SolidProfile&>(*profile).GetEdge(), c.edge, 1e-5f) << c.index << " " << c.size;
    }
}

TEST(ProfileFactory, SelectorPicksABuiltinOrItsOwnDefinition)
{
    ProfileSelector selector;
    selector.index = 3;
    // Size 255 leaves the edge at the plain solidity, so the result can equal SolidProfile(0.95f).
    const Owned builtin(MakeProfileFromSelector(selector, 255));
    ASSERT_TRUE(builtin);
    EXPECT_TRUE(builtin->Equals(SolidProfile(0.95f)));

    const float coefficients[] = {0.25f, 0.5f};
    selector.index = kCustomProfileIndex;
    selector.definition = ProfileDefinition(2, kProfilePolynomial, coefficients);
    const Owned custom(MakeProfileFromSelector(selector, 10));
    ASSERT_TRUE(custom);
    // 0.25 + 0.5 * 0.5 = 0.5.
    EXPECT_FLOAT_EQ(custom->Evaluate(0.5f), 0.5f);

    // The selector still carries a valid definition, but an index that is neither a built-in nor
    // the custom one does not fall back to it.
    for (int32_t index : {-1, 9, 100}) {
        selector.index = index;
        EXPECT_FALSE(MakeProfileFromSelector(selector, 10)) << index;
    }
    EXPECT_FALSE(MakeBuiltinProfile(kBuiltinProfiles, 10));
}

TEST(ProfileFactory, SelectorsCompareWordForWordDefinitionsByValues)
{
    ProfileSelector a;
    a.index = kCustomProfileIndex;
    const float values[] = {0, 1, 1, 0};
    a.definition = ProfileDefinition(2, kProfileLinear, values);

    ProfileSelector otherType = a;
    otherType.definition.type = kProfilePolynomial;
    EXPECT_EQ(otherType.definition, a.definition);
    EXPECT_FALSE(otherType.Equals(a));

    ProfileSelector otherIndex = a;
    otherIndex.index = 0;
    EXPECT_FALSE(otherIndex.Equals(a));

    ProfileSelector negativeZero = a;
    // Zero and negative zero are equal as floats but differ in their sign bit, which the
    // selector's comparison sees.
    negativeZero.definition.values[0] = -0.0f;
    EXPECT_EQ(negativeZero.definition, a.definition);
    EXPECT_FALSE(negativeZero.Equals(a));

    ProfileSelector copy = a;
    EXPECT_TRUE(copy.Equals(a));
    copy.Zero();
    EXPECT_TRUE(copy.Equals(ProfileSelector()));
}

TEST(ProfileFactory, BuiltinDefinitionsStartAtFullCoverage)
{
    // Both tables are read by built-in index up to kBuiltinProfiles, so a new built-in needs an
    // entry in each.
    const int types[] = {kProfilePolynomial, kProfileSpline, kProfileSolid,  kProfileSolid,
                         kProfileSolid,      kProfileLinear, kProfileLinear, kProfileLinear};
    const int counts[] = {5, 6, 1, 1, 1, 11, 11, 21};
    for (int index = 0; index < kBuiltinProfiles; ++index) {
        const ProfileDefinition& definition = GetBuiltinProfileDefinition(index);
        EXPECT_EQ(definition.type, types[index]) << index;
        EXPECT_EQ(definition.count, counts[index]) << index;
        const Owned profile(MakeBuiltinProfile(index, 255));
        ASSERT_TRUE(profile) << index;
        // Every built-in ends at (nearly) 0 at the radius; all but the
        // ring profiles are full at the centre.
        EXPECT_NEAR(profile->Evaluate(1), 0.0f, 0.003f) << index;
        if (index < 6) {
            EXPECT_NEAR(profile->Evaluate(0), 1.0f, 1e-6f) << index;
        }
    }
}

}  // namespace
}  // namespace paintcore
