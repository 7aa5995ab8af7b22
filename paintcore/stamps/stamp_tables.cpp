/*
 * Computes the lookup tables once and serves them from one static object. Each accessor goes
 * through Built, which fills the tables on first use, so InitStampTables only moves that cost to
 * an earlier moment. The returned pointers stay valid until the program ends.
 */
#include "paintcore/stamps/stamp_tables.h"

#include <cmath>
#include <cstring>

namespace paintcore {

namespace {

constexpr int kMantissaBits = 11;
constexpr int kMantissas = 1 << kMantissaBits;

struct Tables {
    bool built = false;
    float opacityLevels[kOpacityLevels];
    int opacityLevelIndex[101];
    uint16_t radialDistance[kRadialTableSide * kRadialTableSide];
    uint8_t zeroCorrection[kRadialTableSide];
    // Entries 0..2047: √(2·1.m) for an even exponent; 2048..4095: √(1.m).
    uint32_t sqrtMantissa[2 * kMantissas];
};

Tables& TheTables()
{
    static Tables tables;
    return tables;
}

uint32_t MantissaOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits & 0x7FFFFFu;
}

void Build(Tables& t)
{
    for (int l = 0; l < kOpacityLevels; ++l)
        t.opacityLevels[l] = static_cast<float>((std::pow(10.0, l / 24.0) - 1) / 9);
    for (int i = 0; i <= 100; ++i) {
        const float o = i / 100.0f;
        int best = 0;
        // Levels rise with l, so an exact tie goes to the higher one.
        for (int l = 1; l < kOpacityLevels; ++l)
            if (std::fabs(t.opacityLevels[l] - o) <= std::fabs(t.opacityLevels[best] - o))
                best = l;
        t.opacityLevelIndex[i] = best;
    }
    for (int i = 0; i < kRadialTableSide; ++i)
        for (int j = 0; j < kRadialTableSide; ++j) {
            const double distance = std::hypot(j - kRadialTableCentre, i - kRadialTableCentre);
            // Distances past 255.5 overshoot the scale and are capped: 256 pixels gives 4103,
            // stored as 4096.
            const long index = std::lround(distance / 255.5 * kLargestDistanceIndex);
            t.radialDistance[i * kRadialTableSide + j] = static_cast<uint16_t>(index < 4096 ? index : 4096);
        }
    std::memset(t.zeroCorrection, 128, sizeof t.zeroCorrection);
    for (int m = 0; m < kMantissas; ++m) {
        const double fraction = 1.0 + static_cast<double>(m) / kMantissas;
        t.sqrtMantissa[m] = MantissaOf(static_cast<float>(std::sqrt(2 * fraction)));
        t.sqrtMantissa[kMantissas + m] = MantissaOf(static_cast<float>(std::sqrt(fraction)));
    }
    t.built = true;
}

const Tables& Built()
{
    Tables& tables = TheTables();
    if (!tables.built)
        Build(tables);
    return tables;
}

}  // namespace

void InitStampTables() { Built(); }

const float* OpacityLevels() { return Built().opacityLevels; }

int OpacityLevelOf(float opacity)
{
    // Rounds to whole percent, so 0.256 looks up entry 26; values outside 0..1 use the end
    // entries.
    const int percent = static_cast<int>(opacity * 100 + 0.5f);
    return Built().opacityLevelIndex[percent < 0 ? 0 : percent > 100 ? 100 : percent];
}

const uint16_t* RadialDistanceTable() { return Built().radialDistance; }

const uint8_t* ZeroCorrectionRow() { return Built().zeroCorrection; }

float TableSqrt(float value)
{
    // Leaving here also keeps the sign bit out of the exponent below.
    if (value < 0)
        return value;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t exponent = bits >> 23;
    // Takes the exponent's lowest bit and the top 11 mantissa bits. The stored exponent is biased
    // by 127, so a set bit means an even true exponent and selects the upper half.
    const uint32_t index = (bits >> (23 - kMantissaBits)) & (2 * kMantissas - 1);
    // Halves the true exponent, rounding down; the table's factor 2 makes up for an odd one. For 8
    // the exponent 3 becomes 1 and entry 0 holds √2, giving 2 * 1.4142 = 2.828.
    const uint32_t rootExponent = ((static_cast<int32_t>(exponent) - 127) >> 1) + 127;
    const uint32_t root = rootExponent << 23 | Built().sqrtMantissa[index];
    float result;
    std::memcpy(&result, &root, sizeof result);
    return result;
}

}  // namespace paintcore
