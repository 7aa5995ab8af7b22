// The committed rotation of a layer beside OpenCV's warpAffine: the same
// pixels turned 30 degrees about the layer's centre with the tool's matrix,
// bilinear. Our resampler puts pixel centres at i + 0.5, OpenCV at i: the
// matrix handed to OpenCV is moved by that half pixel. The paint core
// places a resampled layer on whole pixels, so the two may lie up to a
// pixel apart: the comparison takes OpenCV's picture at the best placement
// within one pixel.
#include "tools/transform/tests/transform_fixture.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using namespace transform_test;

class TransformCommit : public TransformTool {
protected:
    // The canvas's pixels of the current layer, wherever it lies.
    cv::Mat canvasPixels()
    {
        float ox = 0, oy = 0;
        layerOffset(ox, oy);
        cv::Mat pixels(kSide, kSide, CV_8UC4);
        const ilTile box(-int(ox), -int(oy), 0, kSide, kSide, 1);
        paint.GetCurrentLayerImage(stack)->readTile(box, pixels.data, box);
        return pixels;
    }
    void turnMatchesWarpAffine(const cv::Rect& content, const cv::Rect& inside);
};

struct Match {
    double mean = 1e9, worst = 0;
};

// The mean (over channels) and worst difference inside the turned square,
// at the best of OpenCV's placements within a pixel.
Match bestMatch(const cv::Mat& ours, const cv::Mat& source, const cv::Mat& m, const cv::Rect& inside)
{
    Match best;
    for (int i = -8; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j) {
            cv::Mat moved = m.clone();
            moved.at<double>(0, 2) += i / 8.0;
            moved.at<double>(1, 2) += j / 8.0;
            cv::Mat theirs, difference;
            cv::warpAffine(source, theirs, moved, source.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                           cv::Scalar(0, 0, 0, 0));
            cv::absdiff(ours(inside), theirs(inside), difference);
            const cv::Scalar channels = cv::mean(difference);
            const double mean = (channels[0] + channels[1] + channels[2] + channels[3]) / 4.0;
            if (mean < best.mean) {
                best.mean = mean;
                cv::minMaxLoc(difference.reshape(1), nullptr, &best.worst);
            }
        }
    return best;
}

// Squares of gradients; the rows of both images run from y = 0 up, so the
// matrix needs no flip. Outside `content` the layer is clear.
cv::Mat gradientSquares(const cv::Rect& content, int side)
{
    cv::Mat source(side, side, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    for (int y = content.y; y < content.y + content.height; ++y)
        for (int x = content.x; x < content.x + content.width; ++x) {
            const bool dark = ((x / 20) + (y / 20)) % 2 == 0;
            const std::uint8_t v = dark ? std::uint8_t(x) : std::uint8_t(255 - y);
            source.at<cv::Vec4b>(y, x) = cv::Vec4b(v, std::uint8_t(255 - v), std::uint8_t((x + y) / 2), 255);
        }
    return source;
}

// The layer's pixels are `content` of gradient squares, turned 30 degrees by
// the tool and compared with OpenCV inside what stays covered.
void TransformCommit::turnMatchesWarpAffine(const cv::Rect& content, const cv::Rect& inside)
{
    const cv::Mat source = gradientSquares(content, kSide);
    const ilTile whole(0, 0, 0, kSide, kSide, 1);
    paint.GetCurrentLayerImage(stack)->writeTile(whole, source.data, whole);

    // The turn in steps, as a drag reaches the tool.
    const float r = 50.0f;
    auto ring = [&](float degrees) {
        const float a = (90.0f - degrees) * 3.14159265f / 180.0f;
        return std::make_pair(100 + r * std::sin(a), 100 + r * std::cos(a));
    };
    gesture(2, 150, 100, {ring(10), ring(20), ring(30)});
    const tools::Affine2D turned = tool()->openMatrix;
    ASSERT_NEAR(turned.toViewTransform().rotation, 30.0f, 1e-3);
    tools->setCurrentTool(kBrushToolId);
    ASSERT_EQ(groupNames().back(), "TransformLayerCommit");

    cv::Mat m(2, 3, CV_64F);
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < 3; ++k)
            m.at<double>(r, k) = turned.get(r, k);
        m.at<double>(r, 2) += 0.5 * (turned.get(r, 0) + turned.get(r, 1)) - 0.5;
    }
    const Match match = bestMatch(canvasPixels(), source, m, inside);
    EXPECT_LT(match.mean, 1.0);
    EXPECT_LE(match.worst, 24.0);
}

TEST_F(TransformCommit, ATurnAboutTheCentreMatchesWarpAffine)
{
    turnMatchesWarpAffine(cv::Rect(0, 0, kSide, kSide), cv::Rect(50, 50, 100, 100));
}

TEST_F(TransformCommit, ContentAwayFromTheLayerOriginTurnsInPlace)
{
    turnMatchesWarpAffine(cv::Rect(40, 40, 120, 120), cv::Rect(62, 62, 76, 76));
}

}  // namespace
