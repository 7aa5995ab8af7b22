/*
 * Draws the pan/zoom puck and tells which part of it the pointer is over. The base class sorts the
 * pointer into regions, updateRegion splits a rotate part off the zoom disc, and showRegion picks
 * the matching image. Images load at the first showRegion after they were dropped, which happens
 * when the display scale or the rotate setting changes.
 */
#include "tools/view/pan_zoom_puck.h"

#include "services/resources/resource_manager.h"
#include "tools/view/pan_zoom_tool.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/hidpi/resource_scale_scope.h"

namespace {

const int kRings[] = {39, 62};
const int kCloseTab[] = {99, 126, 115, 8};
constexpr int kHalfSize = 70;
// The rotate segment: the inner disc more than this far below the centre.
constexpr int kRotateDepth = 17;

struct ImageSet {
    const char16_t* names[5];
};
// The order follows the Image enum, not the region numbers: close is region -1 but image 3.
const ImageSet kWithRotate{{u"Puck_PanZoom_Outline.png", u"Puck_PanZoom_Zoom.png", u"Puck_PanZoom_Pan.png",
                            u"Puck_PanZoom_Close.png", u"Puck_PanZoom_Rotate.png"}};
const ImageSet kWithoutRotate{{u"Puck_PanZoom_Outline_2R.png", u"Puck_PanZoom_Zoom_2R.png", u"Puck_PanZoom_Pan_2R.png",
                               u"Puck_PanZoom_Close_2R.png", nullptr}};

}  // namespace

ZnPanZoomPuck::ZnPanZoomPuck(bool withRotate, const ZnPanZoomTool* owner)
    : ZnPuck(2, kHalfSize, kRings, kCloseTab), m_owner(owner)
{
    setRotateEnabled(withRotate);
}

// Called from a destructor, this reaches the class's own version, which drops the images.
ZnPanZoomPuck::~ZnPanZoomPuck() { onDisplayScaleChanged(); }

void ZnPanZoomPuck::setRotateEnabled(bool on)
{
    if (on == m_rotateEnabled)
        return;
    setRings(2, kRings);
    m_rotateEnabled = on;
    onDisplayScaleChanged();
}

void ZnPanZoomPuck::onDisplayScaleChanged()
{
    for (ilImageRef& image : m_images)
        image = nullptr;
}

void ZnPanZoomPuck::loadImages()
{
    // Without a resource manager the images stay null, so the next showRegion tries to load them
    // again.
    kyResourceManager* resources = kyResourceManager::instance();
    if (!resources)
        return;
    // The double-resolution variants on a high-DPI display.
    const bool doubled = isHiDpiDisplay();
    ZnResourceScaleScope scale(doubled ? 1 : 0);
    const ImageSet& set = m_rotateEnabled ? kWithRotate : kWithoutRotate;
    for (int i = 0; i < 5; ++i) {
        if (!set.names[i])
            m_images[i] = nullptr;
        else
            m_images[i] =
                doubled ? loadHiDpiImage(kyString::IString(set.names[i])) : resources->loadImage(set.names[i]);
    }
}

void ZnPanZoomPuck::showRegion(int region)
{
    if (!m_images[kOutline])
        loadImages();
    switch (region) {
    case kDisabled:
        setPuckImages(nullptr, m_images[kOutline].get());
        break;
    case kZoom:
        setPuckImages(m_images[kZoomImage].get(), nullptr);
        break;
    case kPan:
        setPuckImages(m_images[kPanImage].get(), nullptr);
        break;
    case kRotate:
        setPuckImages(m_images[kRotateImage].get(), nullptr);
        break;
    case kClose:
        setPuckImages(m_images[kCloseImage].get(), nullptr);
        break;
    default:
        break;
    }
    invalidate(true);
}

void ZnPanZoomPuck::updateRegion()
{
    // The base must run first, since the split below starts from its answer. The limit grows with
    // the display factor: 17 at factor 1, 34 at factor 2.
    ZnPuck::updateRegion();
    if (m_rotateEnabled && region() == kZoom)
        setRegion(pointerY() - centreY() < -kRotateDepth * displayFactor() ? kRotate : kZoom);
}

// Without an owner the puck counts as enabled.
bool ZnPanZoomPuck::isDisabled() const { return m_owner && m_owner->puckDisabled(); }
