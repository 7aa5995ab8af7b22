/*
 * Serves the paint operations' smart-image requests from ilSmartImage and holds the process-wide
 * choice of implementation. Callers go through GetSmartImageServices, which answers the installed
 * object or, with none installed, the built-in one. newSmartImage and newSeededImage have bodies
 * in the base class, so an installed implementation that leaves them alone still hands out
 * ilSmartImage objects.
 */
#include "paintcore/ops/smart_image_services.h"

#include "paintcore/memory/smart/smart_image.h"

namespace paintcore {

ilSmartImage* SmartImageServices::newSmartImage(const ilPixel& fill) { return new ilSmartImage(fill); }

ilSmartImage* SmartImageServices::newSeededImage(ilImage* seed) { return new ilSmartImage(seed); }

namespace {

class SmartServices : public SmartImageServices {
public:
    bool isSmartImage(ilImage* image) override { return ilSmartImage::isSmartImage(image) != nullptr; }

    ilImage* createImage(ilImage* like, const ilPixel& fill) override
    {
        auto* image = new ilSmartImage(fill);
        // A null `like` leaves the valid box unset.
        if (like)  // the size of `like`, every pixel the fill value
            image->setValidBox(ilTile(0, 0, 0, like->getWidth(), like->getHeight(), 1), true);
        return image;
    }

    bool fixedBounds(ilImage* image, ilTile& box) override
    {
        ilSmartImage* smart = ilSmartImage::isSmartImage(image);
        return smart && smart->fixedBounds(box);
    }

    ilTile dataBounds(ilImage* image) override
    {
        if (ilSmartImage* smart = ilSmartImage::isSmartImage(image))
            return smart->getBounds();
        // A plain image counts as data all over: one of 64 x 32 answers (0, 0) with extent 64 x
        // 32.
        return ilTile(0, 0, 0, image->getXsize(), image->getYsize(), 1);
    }

    void clearToFill(ilImage* image, const ilTile& box) override
    {
        if (ilSmartImage* smart = ilSmartImage::isSmartImage(image))
            smart->clearToFill(box);
    }

    void shrinkWrap(ilImage* image) override
    {
        if (ilSmartImage* smart = ilSmartImage::isSmartImage(image))
            smart->shrinkWrap(false);
    }
};

SmartServices smartServices;
SmartImageServices* installedServices = nullptr;

}  // namespace

// Only the pointer is kept, so the installed object must outlive its use here.
void SetSmartImageServices(SmartImageServices* services) { installedServices = services; }

SmartImageServices& GetSmartImageServices() { return installedServices ? *installedServices : smartServices; }

}  // namespace paintcore
