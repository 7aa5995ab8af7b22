/*
 * Hands out compressors from an installed factory, or one that forwards every event at once.
 */
#include "canvas/views/pad_event_compressor.h"

namespace {

class ImmediateCompressor : public ZnPadEventCompressor {
public:
    void press(const ZnPenEvent& event) override { forward(pressed, event); }
    void move(const ZnPenEvent& event) override { forward(moved, event); }
    void release(const ZnPenEvent& event) override { forward(released, event); }
};

ZnPadEventCompressorFactory& factory()
{
    // Built on first use, so a factory can be installed during static initialisation.
    static ZnPadEventCompressorFactory installed;
    return installed;
}

}  // namespace

void setPadEventCompressorFactory(ZnPadEventCompressorFactory f) { factory() = std::move(f); }

std::unique_ptr<ZnPadEventCompressor> makePadEventCompressor(double interval)
{
    if (factory())
        if (std::unique_ptr<ZnPadEventCompressor> compressor = factory()(interval))
            return compressor;
    // Also reached when the factory returns null, so callers get a compressor either way.
    return std::make_unique<ImmediateCompressor>();
}
