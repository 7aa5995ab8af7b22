#include "paintcore/ops/smart_image_services.h"

#include "paintcore/memory/il_data_type.h"
#include "paintcore/memory/il_memory_img.h"

namespace paintcore {

namespace {

// Stand-in smart image: an in-memory image that starts as its fill value.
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

class InMemoryServices : public SmartImageServices {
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

InMemoryServices inMemoryServices;
SmartImageServices* installedServices = nullptr;

}  // namespace

void SetSmartImageServices(SmartImageServices* services) { installedServices = services; }

SmartImageServices& GetSmartImageServices()
{
    return installedServices ? *installedServices : inMemoryServices;
}

}  // namespace paintcore
