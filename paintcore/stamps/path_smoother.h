#pragma once

// A second-order smoother for pen paths: each new target is reached through
// a run of points whose acceleration ramps linearly, so the path trails its
// input with inertia.

namespace paintcore {

class AxisSmoother {
public:
    // gain 0 gives no pull towards the target.
    void Init(float gain, float damping);
    // The first call only records the position and sets n to 0; later calls
    // write n points towards x into out.
    void Smooth(float x, int& n, float* out);

private:
    float inverseGain = 0;
    float damping = 0;
    float velocity = 0;
    float acceleration = 0;
    float position = 0;
    bool started = false;
};

class PathSmoother {
public:
    PathSmoother(float gain, float damping, int window);
    ~PathSmoother();
    PathSmoother(const PathSmoother&) = delete;
    PathSmoother& operator=(const PathSmoother&) = delete;

    void AddPoint(float x, float y);
    // False once every point produced by the last AddPoint has been taken.
    bool NextPoint(float& x, float& y);

private:
    AxisSmoother xAxis, yAxis;
    int window;
    float* bufferX;
    float* bufferY;
    int cursor = 0;
    int available = 0;
};

}  // namespace paintcore
