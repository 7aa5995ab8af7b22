#include "paintcore/stamps/profile_factory.h"

#include "paintcore/stamps/linear_profile.h"
#include "paintcore/stamps/poly1d.h"
#include "paintcore/stamps/solid_profile.h"
#include "paintcore/stamps/spline_profile.h"

#include <cstddef>
#include <vector>

namespace paintcore {

namespace {

constexpr int kMaxPolynomialCount = Poly1D::kCoefficients;
// Splines and linear profiles: a definition holds at most 31 points.
constexpr int kMaxDefinitionPoints = ProfileDefinition::kValues / 2;

struct DefinitionPoints {
    // The definition's count must already be checked against the capacity.
    explicit DefinitionPoints(const ProfileDefinition& definition)
    {
        for (int i = 0; i < definition.count; ++i)
            points[i] = {definition.values[2 * i], definition.values[2 * i + 1]};
    }
    ProfilePoint points[kMaxDefinitionPoints];
};

ProfileDefinition PointsDefinition(ProfileType type, const std::vector<ProfilePoint>& points)
{
    std::vector<float> values;
    for (const ProfilePoint& point : points) {
        values.push_back(point.x);
        values.push_back(point.y);
    }
    return ProfileDefinition(static_cast<int32_t>(points.size()), type, values.data());
}

ProfileDefinition RingsDefinition()
{
    // Rings alternating between 0 and 1 every 0.05 of the radius.
    std::vector<ProfilePoint> points;
    for (int i = 0; i <= 20; ++i)
        points.push_back({i / 20.0f, static_cast<float>(i % 2)});
    return PointsDefinition(kProfileLinear, points);
}

std::vector<ProfileDefinition> BuildBuiltinDefinitions()
{
    const float polynomial[] = {1, 0, 1.42525f, -7.01f, 4.587f};
    const float solids[] = {0.9f, 0.95f, 0.99f};
    return {
        ProfileDefinition(5, kProfilePolynomial, polynomial),
        PointsDefinition(
            kProfileSpline,
            {{0, 1}, {0.2f, 0.786628f}, {0.4f, 0.382893f}, {0.6f, 0.115325f}, {0.8f, 0.021494f}, {1, 0.002479f}}),
        ProfileDefinition(1, kProfileSolid, &solids[0]),
        ProfileDefinition(1, kProfileSolid, &solids[1]),
        ProfileDefinition(1, kProfileSolid, &solids[2]),
        PointsDefinition(kProfileLinear, {{0, 1},
                                          {0.115306f, 0.88608f},
                                          {0.181868f, 0.49504f},
                                          {0.3f, 1},
                                          {0.381546f, 0.50336f},
                                          {0.498026f, 0.73632f},
                                          {0.614506f, 0.50336f},
                                          {0.681066f, 0.8528f},
                                          {0.797546f, 0.50336f},
                                          {0.897386f, 0.75296f},
                                          {1, 0}}),
        PointsDefinition(kProfileLinear, {{0, 0.0416f},
                                          {0.115306f, 0.88608f},
                                          {0.198508f, 0},
                                          {0.3f, 1},
                                          {0.398186f, 0},
                                          {0.498026f, 0.73632f},
                                          {0.614506f, 0.0416f},
                                          {0.681066f, 0.8528f},
                                          {0.814186f, 0},
                                          {0.897386f, 0.75296f},
                                          {1, 0}}),
        RingsDefinition(),
    };
}

}  // namespace

GenericFunction* MakePoly1D(const ProfileDefinition& definition)
{
    if (definition.count < 0 || definition.count > kMaxPolynomialCount)
        return nullptr;
    float coefficients[kMaxPolynomialCount] = {};
    for (int i = 0; i < definition.count; ++i)
        coefficients[i] = definition.values[i];
    Poly1D* poly = new Poly1D();
    poly->SetCoefficients(coefficients);
    return poly;
}

GenericFunction* MakeSolidProfile(const ProfileDefinition& definition, float size)
{
    if (definition.count > 1)
        return nullptr;
    const float solidity = definition.values[0];
    // Brushes below the largest radius get a proportionally wider soft rim;
    // at a mean radius of 255 the edge is the solidity itself.
    const float c = solidity > 0.98f ? 8.0f : size / 255 * 6 + 2;
    const float f = size / (255 * c) + 1 - 1 / c;
    return new SolidProfile(solidity * f);
}

GenericFunction* MakeSplineProfile(const ProfileDefinition& definition)
{
    if (definition.count < 0 || definition.count > kMaxDefinitionPoints)
        return nullptr;
    return new SplineProfile(definition.count, DefinitionPoints(definition).points);
}

GenericFunction* MakeLinearProfile(const ProfileDefinition& definition)
{
    if (definition.count < 0 || definition.count > kMaxDefinitionPoints)
        return nullptr;
    return new LinearProfile(definition.count, DefinitionPoints(definition).points);
}

GenericFunction* MakeProfile(const ProfileDefinition& definition, float size)
{
    switch (definition.type) {
    case kProfilePolynomial:
        return MakePoly1D(definition);
    case kProfileSolid:
        return MakeSolidProfile(definition, size);
    case kProfileSpline:
        return MakeSplineProfile(definition);
    case kProfileLinear:
        return MakeLinearProfile(definition);
    default:
        return nullptr;
    }
}

const ProfileDefinition& GetBuiltinProfileDefinition(int index)
{
    static const std::vector<ProfileDefinition> definitions = BuildBuiltinDefinitions();
    return definitions.at(static_cast<size_t>(index));
}

GenericFunction* MakeBuiltinProfile(int index, float size)
{
    if (index < 0 || index >= kBuiltinProfiles)
        return nullptr;
    return MakeProfile(GetBuiltinProfileDefinition(index), size);
}

GenericFunction* MakeProfileFromSelector(const ProfileSelector& selector, float size)
{
    if (selector.index == kCustomProfileIndex)
        return MakeProfile(selector.definition, size);
    return MakeBuiltinProfile(selector.index, size);
}

}  // namespace paintcore
