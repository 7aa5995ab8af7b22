// The samples the pen pointer handler delivers for coalesced frames, held
// to a plain conversion of the same records: every record's device looked
// up and calibrated and the record converted one step at a time, as the handler did
// before its per-message work was shared out. Positions, pressures,
// modifiers, source, scale and order must agree exactly, through the
// calibration's running mean and past it, for frames of one or several
// digitisers and for histories larger than the shared buffer.
#include "canvas/pen_input/pen_pointer_handler.h"
#include "canvas/pen_input/tests/pen_window.h"
#include "paintcore/manager/pressure/pressure_curve.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

using namespace w32;

namespace {

constexpr int kLeft = 100, kTop = 50, kWidth = 300, kHeight = 400;
constexpr UINT32 kPen = 7;
constexpr UINT32 kContact = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;

// The conversion of one record after another, each on its own.
class PlainConversion {
public:
    ZnPenEvent convert(const POINTER_PEN_INFO& record)
    {
        const POINTER_INFO& info = record.pointerInfo;
        calibrate(record);
        calibrate(record);
        const float screenLeft = float(GetSystemMetrics(SM_XVIRTUALSCREEN));
        const float screenTop = float(GetSystemMetrics(SM_YVIRTUALSCREEN));
        float x = m_ratioX != 0.0f ? float(info.ptHimetricLocationRaw.x) / m_ratioX + screenLeft
                                   : float(info.ptPixelLocationRaw.x);
        float y = m_ratioY != 0.0f ? float(info.ptHimetricLocationRaw.y) / m_ratioY + screenTop
                                   : float(info.ptPixelLocationRaw.y);
        constexpr float kReach = float(kMaxPenCoordinate);
        x = std::clamp(std::isfinite(x) ? x : float(info.ptPixelLocationRaw.x), -kReach, kReach);
        y = std::clamp(std::isfinite(y) ? y : float(info.ptPixelLocationRaw.y), -kReach, kReach);
        const float wholeX = std::trunc(x), wholeY = std::trunc(y);
        const float pressure = m_curve.Map(static_cast<std::int32_t>(record.pressure));
        return ZnPenEvent(float(LONG(wholeX) - kLeft) + (x - wholeX),
                          float(kHeight) - (float(LONG(wholeY) - kTop) + (y - wholeY)), pressure, 0, ZnPenEvent::kPen,
                          1.0f);
    }

private:
    void calibrate(const POINTER_PEN_INFO& record)
    {
        ZnPenPointerHandler::HimetricRatio& ratio = m_ratios[record.pointerInfo.sourceDevice];
        const std::int64_t dx =
            std::int64_t(record.pointerInfo.ptPixelLocationRaw.x) - GetSystemMetrics(SM_XVIRTUALSCREEN);
        const std::int64_t dy =
            std::int64_t(record.pointerInfo.ptPixelLocationRaw.y) - GetSystemMetrics(SM_YVIRTUALSCREEN);
        if (ratio.samples < ZnPenPointerHandler::kCalibrationSamples && dx != 0 && dy != 0) {
            const float n = float(ratio.samples);
            ratio.ratioX =
                (ratio.ratioX * n + float(record.pointerInfo.ptHimetricLocationRaw.x) / float(dx)) / (n + 1.0f);
            ratio.ratioY =
                (ratio.ratioY * n + float(record.pointerInfo.ptHimetricLocationRaw.y) / float(dy)) / (n + 1.0f);
            ++ratio.samples;
        }
        m_ratioX = ratio.ratioX;
        m_ratioY = ratio.ratioY;
    }

    std::map<HANDLE, ZnPenPointerHandler::HimetricRatio> m_ratios;
    float m_ratioX = 0.0f, m_ratioY = 0.0f;
    // The pointer path's curve as enabling builds it; it smooths each
    // pressure with the last, so it sees every conversion in order.
    paintcore::PressureCurve m_curve{0, 1024};
};

// Record `serial` of a stroke: its position walks on, its himetric units
// per pixel and its pressure wander, and with two digitisers every third
// record comes from the second.
POINTER_PEN_INFO strokeRecord(int serial, bool twoDevices)
{
    POINTER_PEN_INFO pen{};
    POINTER_INFO& info = pen.pointerInfo;
    info.pointerType = PT_PEN;
    info.pointerId = kPen;
    info.sourceDevice = reinterpret_cast<HANDLE>(twoDevices && serial % 3 == 2 ? 2 : 1);
    info.pointerFlags = kContact | POINTER_FLAG_UPDATE;
    const int x = kLeft + 5 + (serial * 7) % 280, y = kTop + 5 + (serial * 13) % 380;
    info.ptPixelLocation = info.ptPixelLocationRaw = POINT{x, y};
    info.ptHimetricLocation = info.ptHimetricLocationRaw =
        POINT{x * 26 + (serial * 11) % 23, y * 25 + (serial * 5) % 29};
    pen.penMask = PEN_MASK_PRESSURE;
    pen.pressure = UINT32((serial * 37) % 1025);
    return pen;
}

// The events `frames` coalesced frames deliver on the plain road: the
// message's own record is converted first (it only calibrates), then the
// history oldest first, thinned by the handler's step.
void plainDelivery(PlainConversion& plain, const std::vector<POINTER_PEN_INFO>& newestFirst,
                   std::vector<ZnPenEvent>* delivered)
{
    plain.convert(newestFirst.front());
    const long entries = long(newestFirst.size());
    const long step = long(ZnPenPointerHandler::historyStep(unsigned(entries)));
    for (long entry = entries - 1; entry >= 0; entry -= step)
        delivered->push_back(plain.convert(newestFirst[std::size_t(entry)]));
}

void expectSameEvents(const std::vector<ZnPenEvent>& actual, const std::vector<ZnPenEvent>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].x(), expected[i].x());
        EXPECT_EQ(actual[i].y(), expected[i].y());
        EXPECT_EQ(actual[i].pressure(), expected[i].pressure());
        EXPECT_EQ(actual[i].modifiers(), expected[i].modifiers());
        EXPECT_EQ(actual[i].source(), expected[i].source());
        EXPECT_EQ(actual[i].scale(), expected[i].scale());
    }
}

struct DeliveryCase {
    int frames;
    bool twoDevices;
};

class CoalescedDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(CoalescedDelivery, MatchesThePlainConversionRecordByRecord)
{
    InstalledPenInput installed;
    PenWindow window;
    ASSERT_TRUE(window.make(kLeft, kTop, kWidth, kHeight));
    auto* handler = dynamic_cast<ZnPenPointerHandler*>(window.penPointerHandler());
    ASSERT_TRUE(handler->enablePointerPen());
    w32test::runUntilIdle();
    window.clear();

    PlainConversion plain;
    std::vector<ZnPenEvent> expected;
    int serial = 0;
    // Enough messages for the calibration to run its course and stay fixed.
    for (int message = 0; message < 12; ++message) {
        std::vector<POINTER_PEN_INFO> newestFirst;
        for (int f = 0; f < GetParam().frames; ++f)
            newestFirst.push_back(strokeRecord(serial++, GetParam().twoDevices));
        injectPenFrame(newestFirst.front(), std::vector<POINTER_PEN_INFO>(newestFirst.begin() + 1, newestFirst.end()));
        w32test::runUntilIdle();
        plainDelivery(plain, newestFirst, &expected);
    }
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "drag"), long(window.calls.size()));
    expectSameEvents(window.events, expected);
    EXPECT_EQ(handler->lastHistoryAllocated(), unsigned(GetParam().frames) > ZnPenPointerHandler::kSharedRecords);
}

std::string caseName(const ::testing::TestParamInfo<DeliveryCase>& info)
{
    return std::to_string(info.param.frames) + (info.param.twoDevices ? "FramesTwoDigitisers" : "Frames");
}

INSTANTIATE_TEST_SUITE_P(Coalesced, CoalescedDelivery,
                         ::testing::Values(DeliveryCase{1, false}, DeliveryCase{7, false}, DeliveryCase{8, false},
                                           DeliveryCase{8, true}, DeliveryCase{9, true}, DeliveryCase{200, false},
                                           DeliveryCase{200, true}),
                         caseName);

}  // namespace
