#include "paintcore/stamps/path_smoother.h"

#include <algorithm>

namespace paintcore {

void AxisSmoother::Init(float gain, float damping)
{
    inverseGain = gain != 0 ? 1 / gain : 0;
    this->damping = damping;
    velocity = acceleration = position = 0;
    started = false;
}

void AxisSmoother::Smooth(float x, int& n, float* out)
{
    if (!started) {
        started = true;
        position = x;
        n = 0;
        return;
    }
    if (n <= 0)
        return;
    const float targetVelocity = (1 - damping) * ((x - position) * inverseGain + velocity);
    const float steps = static_cast<float>(n);
    const float stepSum = steps * (steps + 1) / 2;
    // After n steps of a linearly growing acceleration the velocity is
    // exactly the target velocity.
    const float ramp = (targetVelocity - velocity - steps * acceleration) / stepSum;
    for (int i = 0; i < n; ++i) {
        acceleration += ramp;
        velocity += acceleration;
        position += velocity;
        out[i] = position;
    }
}

PathSmoother::PathSmoother(float gain, float damping, int window)
    : window(std::max(window, 0)), bufferX(new float[this->window]), bufferY(new float[this->window])
{
    xAxis.Init(gain, damping);
    yAxis.Init(gain, damping);
}

PathSmoother::~PathSmoother()
{
    delete[] bufferX;
    delete[] bufferY;
}

void PathSmoother::AddPoint(float x, float y)
{
    available = window;
    xAxis.Smooth(x, available, bufferX);
    yAxis.Smooth(y, available, bufferY);
    cursor = window - available;
}

bool PathSmoother::NextPoint(float& x, float& y)
{
    if (cursor >= available)
        return false;
    x = bufferX[cursor];
    y = bufferY[cursor];
    ++cursor;
    return true;
}

}  // namespace paintcore
