/*
 * Builds a square weight table from sharpness, radius and sigma, or takes one from the caller, and
 * derives the 16-bit copy from it. Each setter of a number stores it and rebuilds the float table
 * at once. Every path that fills the float table ends in MakeFixedWeights, so the two tables stay
 * in step.
 */
#include "paintcore/convolution/convolution_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace paintcore {

// The sharpness stored here is not -1, so ilConvolutionImg::Apply sends the table through a
// weighted pass instead of the box blur.
ConvolutionKernel::ConvolutionKernel(const float* table, int n) : sharpness(0.5f), radius(1.5f), sigma(1.0f / 3.0f)
{
    SetWeights(table, n);
}

ConvolutionKernel::ConvolutionKernel(const ConvolutionKernel& other)
    : weights(other.weights),
      size(other.size),
      built(other.built),
      sharpness(other.sharpness),
      radius(other.radius),
      sigma(other.sigma)
{
    // The fixed copy depends on the weights alone, so it is derived again here and not copied.
    MakeFixedWeights();
}

ConvolutionKernel& ConvolutionKernel::operator=(const ConvolutionKernel& other)
{
    if (this != &other) {
        weights = other.weights;
        size = other.size;
        built = other.built;
        sharpness = other.sharpness;
        radius = other.radius;
        sigma = other.sigma;
        MakeFixedWeights();
    }
    return *this;
}

void ConvolutionKernel::Init(float s, float r, float g)
{
    weights.clear();
    built = false;
    sharpness = s;
    radius = r < 0.0f ? 0.0f : r;
    // The floor keeps the division in Build finite for ordinary radii: radius 1 gives k of about
    // -5e9, so the centre term stays exp(0) = 1 and its neighbours drop to 0.
    sigma = g < kSmallestSigma ? kSmallestSigma : g;
    Build();
}

void ConvolutionKernel::SetSharpness(float value)
{
    sharpness = value;
    Build();
}

void ConvolutionKernel::SetRadius(float value)
{
    radius = value < 0.0f ? 0.0f : value;
    Build();
}

void ConvolutionKernel::SetSigma(float value)
{
    sigma = value < kSmallestSigma ? kSmallestSigma : value;
    Build();
}

void ConvolutionKernel::SetWeights(const float* table, int n)
{
    weights.clear();
    // A null table keeps the size but leaves no weights, so GetWeights then returns null.
    size = n > 0 ? n : 0;
    if (table && size > 0)
        weights.assign(table, table + static_cast<size_t>(size) * static_cast<size_t>(size));
    built = false;
    MakeFixedWeights();
}

void ConvolutionKernel::Clear()
{
    weights.clear();
    weights.shrink_to_fit();
    fixedWeights.clear();
    fixedWeights.shrink_to_fit();
    size = 0;
}

void ConvolutionKernel::CopyWeights(float* destination) const
{
    if (destination && !weights.empty())
        std::copy(weights.begin(), weights.end(), destination);
}

void ConvolutionKernel::Build()
{
    // The fraction is dropped: radius 2.9 gives a 5x5 table, and 0.5 gives a single weight of 1.
    size = 2 * static_cast<int32_t>(std::trunc(radius)) + 1;
    const size_t count = static_cast<size_t>(size) * static_cast<size_t>(size);
    weights.assign(count, 0.0f);
    const int h = size / 2;
    if (sharpness != 0.0f && radius != 0.0f) {
        const float s = radius * sigma;
        const float k = -0.5f / (s * s);
        float sum = 0.0f;
        size_t i = 0;
        for (int row = -h; row <= h; ++row) {
            for (int column = -h; column <= h; ++column, ++i) {
                weights[i] = std::exp(k * static_cast<float>(row * row + column * column));
                sum += weights[i];
            }
        }
        // The scaled Gaussian sums to -sharpness and the centre then gains 1 + sharpness, which
        // brings the total to 1. At sharpness -1 the centre gains nothing and the plain Gaussian
        // remains.
        const float scale = -sharpness / sum;
        for (float& w : weights)
            w *= scale;
        weights[static_cast<size_t>(h) * static_cast<size_t>(size) + static_cast<size_t>(h)] += 1.0f + sharpness;
    } else {
        weights[static_cast<size_t>(h) * static_cast<size_t>(size) + static_cast<size_t>(h)] = 1.0f;
    }
    MakeFixedWeights();
    built = true;
}

void ConvolutionKernel::MakeFixedWeights()
{
    fixedWeights.clear();
    if (weights.empty())
        return;
    // The negated test also rejects NaN. One unfit weight leaves the whole copy empty, never
    // partly filled.
    for (float w : weights)
        if (!(w > -kFixedWeightLimit && w < kFixedWeightLimit))
            return;
    fixedWeights.reserve(weights.size());
    // Truncation goes towards zero: 0.0003 x 2048 = 0.61 becomes 0, so the fixed sum can differ
    // slightly from 2048.
    for (float w : weights)
        fixedWeights.push_back(static_cast<int16_t>(std::trunc(w * static_cast<float>(kFixedPointOne))));
}

void ConvolutionKernel::Dump() const
{
    std::printf("Sharpness = %f, radius = %f, sigma = %f, Size = %dx%d\n", static_cast<double>(sharpness),
                static_cast<double>(radius), static_cast<double>(sigma), size, size);
    size_t i = 0;
    for (int row = 0; row < size && !weights.empty(); ++row) {
        for (int column = 0; column < size; ++column, ++i) {
            const float w = weights[i];
            std::printf(w < 0.5f ? " %f" : "  %f", static_cast<double>(w));
        }
        std::printf("\n");
    }
    std::printf("\n");
}

}  // namespace paintcore
