#pragma once

// A square filter described by sharpness, radius and sigma: sharpness -1 is a
// normalised Gaussian blur, a positive sharpness an unsharp mask, 0 the
// identity. The weights always sum to 1 for a kernel built from the three
// numbers; a 16-bit fixed-point copy (weights x 2048) exists when every
// weight fits, and the faster integer pass is used only then.

#include <cstdint>
#include <vector>

namespace paintcore {

class ConvolutionKernel {
public:
    static constexpr float kSmallestSigma = 0.00001f;
    // The limit of a weight whose x 2048 copy still fits a signed 16-bit word.
    static constexpr double kFixedWeightLimit = 15.999510765075684;
    static constexpr int kFixedPointOne = 2048;

    // An empty kernel (size 0) until Init.
    ConvolutionKernel() = default;
    // An explicit table of size x size weights, row by row; not built.
    ConvolutionKernel(const float* table, int size);
    ConvolutionKernel(const ConvolutionKernel& other);
    ConvolutionKernel& operator=(const ConvolutionKernel& other);
    ~ConvolutionKernel() = default;

    void Init(float sharpness, float radius, float sigma);
    void SetSharpness(float value);
    void SetRadius(float value);
    void SetSigma(float value);
    void SetWeights(const float* table, int size);
    void Clear();
    // Copies size x size weights into `destination` when both exist.
    void CopyWeights(float* destination) const;
    // Prints the three numbers, the size and the weights to standard output.
    void Dump() const;

    int GetSize() const { return size; }
    bool IsBuilt() const { return built; }
    float GetSharpness() const { return sharpness; }
    float GetRadius() const { return radius; }
    float GetSigma() const { return sigma; }
    const float* GetWeights() const { return weights.empty() ? nullptr : weights.data(); }
    const int16_t* GetFixedWeights() const { return fixedWeights.empty() ? nullptr : fixedWeights.data(); }

private:
    void Build();
    void MakeFixedWeights();

    std::vector<float> weights;
    std::vector<int16_t> fixedWeights;
    int32_t size = 0;
    bool built = false;
    float sharpness = 0.0f;
    float radius = 0.0f;
    float sigma = kSmallestSigma;
};

}  // namespace paintcore
