#pragma once

// Smart-image services that hand out in-memory images the size of the image
// they are made like. Tests whose targets are small in-memory images install
// them, so that the images the operations make share the target's page shape.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/ops/smart_image_services.h"

namespace paintcore_test {

// An in-memory image that starts as its fill value.
class ScratchImage : public ilMemoryImg {
public:
    ScratchImage(ilImage* like, const ilPixel& fill)
        : ilMemoryImg(ilSize(like ? like->getWidth() : 1, like ? like->getHeight() : 1, 1, fill.getCount()),
                      fill.getType(), ilInterleaved)
    {
        setFillValue(fill);
        fillTile(0, 0, 0, getXsize(), getYsize(), 1, fill.getData());
    }
};

class InMemoryServices : public paintcore::SmartImageServices {
public:
    bool isSmartImage(ilImage* image) override { return dynamic_cast<ScratchImage*>(image) != nullptr; }
    ilImage* createImage(ilImage* like, const ilPixel& fill) override { return new ScratchImage(like, fill); }
    bool fixedBounds(ilImage*, ilTile&) override { return false; }
    ilTile dataBounds(ilImage* image) override
    {
        if (auto* sid = dynamic_cast<ilSIDImage*>(image)) {
            sid->refresh();
            return sid->getBounds();
        }
        return ilTile(0, 0, 0, image->getXsize(), image->getYsize(), 1);
    }
    void clearToFill(ilImage* image, const ilTile& box) override
    {
        ilPixel fill = image->getFillValue();
        image->fillTile(box.x, box.y, 0, box.nx, box.ny, 1, fill.getData());
    }
    void shrinkWrap(ilImage*) override {}
};

}  // namespace paintcore_test
