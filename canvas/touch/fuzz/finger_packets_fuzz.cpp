// Fuzz target: the input is a device's capability record followed by
// finger reports, every field as the tablet library may fill it (sizes of
// zero, NaN and infinite numbers, any state and id). Each report becomes a
// contact, is filtered for confidence and, two fingers at a time, drives
// the free transform solver.
#include "canvas/touch/free_transform_solver.h"
#include "canvas/touch/touch_confidence_filter.h"
#include "canvas/touch/wacom_touch_device.h"
#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using Input = FuzzInput;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    wacommt::WacomMTCapability capability;
    capability.DeviceID = in.word();
    capability.Type = in.word();
    capability.LogicalOriginX = in.number();
    capability.LogicalOriginY = in.number();
    capability.LogicalWidth = in.number();
    capability.LogicalHeight = in.number();
    capability.PhysicalSizeX = in.number();
    capability.PhysicalSizeY = in.number();
    capability.FingerMax = in.word();

    ZnTouchConfidenceFilter filter;
    ZnFreeTransformSolver solver;
    ZnTouchContact previous;
    bool began = false;
    double time = 0.0;
    for (int reports = 0; in.more() && reports < 4096; ++reports) {
        wacommt::WacomMTFinger finger;
        finger.FingerID = in.word();
        finger.X = in.number();
        finger.Y = in.number();
        finger.Width = in.number();
        finger.Height = in.number();
        finger.Confidence = in.word() & 1;
        finger.TouchState = in.word();
        time += double(std::uint32_t(in.word()) % 100000) / 1000.0;
        const ZnTouchContact contact = tabletContact(reports & 1 ? &capability : nullptr, finger, time);
        filter.filter(contact, time);
        if (reports > 0 && contact.id != previous.id) {
            const ZnFreeTransformSolver::Point a{previous.x, previous.y}, b{contact.x, contact.y};
            if (!began) {
                solver.begin(ZnGestureViewState(), a, b, finger.Confidence);
                began = true;
            } else {
                solver.update(a, b);
            }
        }
        previous = contact;
    }
    return 0;
}
