#include "ui/widgets/part_painting.h"

#include "paintcore/memory/image/il_image.h"
#include "ui/image.h"
#include "ui/rep.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kyUI {

namespace {

int toPixel(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

bool drawImageStretched(Image* target, Image* source, const Rectangle& area)
{
    if (!target || !target->image() || !source || !source->image())
        return false;
    const int sw = source->pixelWidth(), sh = source->pixelHeight();
    const int w = toPixel(area.width()), h = toPixel(area.height());
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0)
        return false;
    std::vector<uint32_t> from(static_cast<size_t>(sw) * sh);
    source->image()->readTile(0, 0, 0, sw, sh, 1, from.data(), 0, 0, 0, sw, sh, 1);
    // Nearest samples: the column of each target x is found once, and a
    // target row whose source row is the one before it is copied whole.
    std::vector<int> columns(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        columns[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * sw / w);
    std::vector<uint32_t> to(static_cast<size_t>(w) * h);
    int previous = -1;
    for (int y = 0; y < h; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * sh / h);
        uint32_t* row = to.data() + static_cast<size_t>(y) * w;
        if (sy == previous) {
            std::memcpy(row, row - w, static_cast<size_t>(w) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* line = from.data() + static_cast<size_t>(sy) * sw;
        if (sw == w)
            std::memcpy(row, line, static_cast<size_t>(w) * sizeof(uint32_t));
        else
            for (int x = 0; x < w; ++x)
                row[x] = line[columns[static_cast<size_t>(x)]];
        previous = sy;
    }
    ky::RefPtr<Image> scaled(Image::createImage(w, h, to.data()));
    return Image::drawImage(target, scaled.get(), toPixel(area.x()), toPixel(area.y()));
}

void paintPartRep(Image* target, WindowLayoutItemRep* rep, const PartPaintArea& area)
{
    if (!target || !rep)
        return;
    if (rep->color())
        Image::fillRect(target, rep->color(), area.fill, false);
    if (Image* image = rep->image()) {
        if (rep->isGeneric() && static_cast<GenericLayoutItemRep*>(rep)->isStretched())
            drawImageStretched(target, image, area.stretch);
        else
            Image::drawImage(target, image, area.x, area.y);
    }
}

}  // namespace kyUI
