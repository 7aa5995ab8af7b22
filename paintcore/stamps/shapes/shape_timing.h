#pragma once

// The timings shape rendering prints when the host's diagnostic mode asks
// for them: spans measured on the program clock, reported in seconds and
// in the cycles a 1.7 GHz processor would spend in them.

#include <cstdint>

namespace paintcore {

class ShapeTiming {
public:
    static constexpr double kReferenceHz = 1.7e9;

    // Whether the host asks for the timings now.
    static bool Wanted();

    ShapeTiming();
    // Seconds since construction or the last lap.
    double Lap();
    // Seconds since construction.
    double Total() const;
    static double CyclesPerPixel(double seconds, int width, int height);

private:
    std::int64_t start;
    std::int64_t lapStart;
};

}  // namespace paintcore
