#pragma once
// The outside reference of a committed warp: OpenCV's perspective warp of the
// same pixels onto the same corners, bicubic (the kernel of the paint core's
// final filter over its 4 x 4 window), compared channel by channel inside
// the quad shrunk by 3 pixels.
#include "foundation/maths/linear_vector.h"
#include "paintcore/memory/image/il_tile.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace warp_test {

struct Agreement {
    double mean = 0;
    int percentile99 = 0;
    size_t samples = 0;
};

// source and warped: width x height words from (0, 0), rows from the
// bottom; quad: the corners the source box went to, leftBottom, rightBottom,
// rightTop, leftTop (counter-clockwise).
inline Agreement agreementWithOpenCV(const std::vector<uint32_t>& source, const std::vector<uint32_t>& warped,
                                     int width, int height, const ilTile& box, const kyLinear::Vec3f quad[4])
{
    cv::Mat from(height, width, CV_8UC4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t w = source[size_t(y) * size_t(width) + size_t(x)];
            from.at<cv::Vec4b>(y, x) = cv::Vec4b(uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24));
        }
    // Pixel centres sit at +0.5 here and at 0 in OpenCV.
    const float x0 = float(box.x) - 0.5f, y0 = float(box.y) - 0.5f, w = float(box.nx), h = float(box.ny);
    const cv::Point2f corners[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    cv::Point2f to[4];
    for (int i = 0; i < 4; ++i)
        to[i] = cv::Point2f(quad[i].x - 0.5f, quad[i].y - 0.5f);
    cv::Mat expected;
    cv::warpPerspective(from, expected, cv::getPerspectiveTransform(corners, to), from.size(), cv::INTER_CUBIC,
                        cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    const auto inside = [&](double px, double py) {
        for (int e = 0; e < 4; ++e) {
            const kyLinear::Vec3f &a = quad[e], &b = quad[(e + 1) % 4];
            const double ex = b.x - a.x, ey = b.y - a.y;
            if ((ex * (py - a.y) - ey * (px - a.x)) / std::hypot(ex, ey) < 3)
                return false;
        }
        return true;
    };
    std::vector<int> differences;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!inside(x + 0.5, y + 0.5))
                continue;
            const uint32_t ours = warped[size_t(y) * size_t(width) + size_t(x)];
            const cv::Vec4b reference = expected.at<cv::Vec4b>(y, x);
            for (int k = 0; k < 4; ++k)
                differences.push_back(std::abs(int((ours >> (8 * k)) & 0xff) - int(reference[k])));
        }
    Agreement result;
    result.samples = differences.size();
    if (differences.empty())
        return result;
    for (int d : differences)
        result.mean += d;
    result.mean /= double(differences.size());
    std::sort(differences.begin(), differences.end());
    result.percentile99 = differences[differences.size() * 99 / 100];
    return result;
}

}  // namespace warp_test
