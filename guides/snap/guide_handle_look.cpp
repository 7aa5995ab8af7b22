/*
 * Keeps one overlay item on the canvas view in step with a handle's centre, state and pictures.
 * The centre and state are stored even while nothing is shown, so a centre set before create
 * decides where the picture appears. The calls that change the item do so only when both it and
 * the view exist. load decides whether the handle is refused, and hitTest honours that.
 */
#include "guides/snap/guide_handle_look.h"

#include "canvas/view/lsv_base.h"
#include "foundation/log/log_channels.h"
#include "guides/snap/guide_view.h"
#include "services/resources/resource_manager.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/hidpi/resource_scale_scope.h"
#include "windows/records/pen_event.h"

#include <string>

namespace {

ilImage* loadPicture(const char16_t* name)
{
    const bool hiDpi = isHiDpiDisplay();
    ZnResourceScaleScope scale(hiDpi ? 1 : 0);
    if (hiDpi)
        return loadHiDpiImage(kyString::IString(name));
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->loadImage(name) : nullptr;
}

}  // namespace

bool ZnGuideHandleLook::load(const char16_t* normal, const char16_t* over, const char16_t* pressed)
{
    const char16_t* names[3] = {normal, over, pressed};
    for (int i = 0; i < 3; ++i)
        m_images[i] = ilImageRef(loadPicture(names[i]));
    m_state = 0;
    m_refused = !m_images[0];
    if (m_refused) {
        std::string name;
        // The log takes plain chars, so anything beyond ASCII in the name becomes '?'.
        for (const char16_t* c = normal; *c; ++c)
            name += *c < 0x80 ? char(*c) : '?';
        kyLog::printf("Guides", "guide handle picture %s is missing; the handle is left out\n", name.c_str());
        return false;
    }
    // After this no state is without a picture, so setImageState can show any of the three without
    // checking.
    for (auto& image : m_images) {
        if (!image)
            image = m_images[0];
    }
    m_width = m_images[0]->getXsize();
    m_height = m_images[0]->getYsize();
    return true;
}

bool ZnGuideHandleLook::create(const char16_t* normal, const char16_t* over, const char16_t* pressed)
{
    if (!load(normal, over, pressed))
        return false;
    // Without a view the handle still counts as created: its pictures are loaded, but there is no
    // item to move or change.
    if (ZnLSVBase* view = guideOverlayView()) {
        int x = 0, y = 0;
        origin(x, y);
        m_item = view->addOverlayImage(m_images[0].get(), x, y, false, 1.0f, true);
    }
    return true;
}

void ZnGuideHandleLook::setCentre(int x, int y)
{
    // Stored first, because origin works from the members; x and y are then reused for the corner.
    m_centreX = x;
    m_centreY = y;
    if (ZnLSVBase* view = m_item ? guideOverlayView() : nullptr) {
        origin(x, y);
        view->moveOverlayItem(m_item, x, y, false);
    }
}

void ZnGuideHandleLook::centre(int& x, int& y) const
{
    x = m_centreX;
    y = m_centreY;
}

void ZnGuideHandleLook::origin(int& x, int& y) const
{
    // Halves are truncated: a picture 43 wide centred at 100 starts at 100 - 21 = 79.
    x = m_centreX - m_width / 2;
    y = m_centreY - m_height / 2;
}

void ZnGuideHandleLook::destroy()
{
    // The item goes before the pictures it was made from are released. The pointer is cleared even
    // when the view is gone, so no later call uses it.
    if (m_item) {
        if (ZnLSVBase* view = guideOverlayView())
            view->removeOverlayItem(&m_item, false, true);
        m_item = nullptr;
    }
    for (auto& image : m_images)
        image = ilImageRef();
}

void ZnGuideHandleLook::setOpacity(float opacity, bool force)
{
    if (ZnLSVBase* view = m_item ? guideOverlayView() : nullptr)
        view->setOverlayItemOpacity(m_item, opacity, force);
}

void ZnGuideHandleLook::setImageState(int state)
{
    // The state indexes m_images, so values outside 0 to 2 are ignored; an unchanged one does not
    // touch the view.
    if (state == m_state || state < 0 || state > 2)
        return;
    if (ZnLSVBase* view = m_item ? guideOverlayView() : nullptr)
        view->replaceOverlayItemImage(m_item, m_images[state].get(), false);
    m_state = state;
}

void ZnGuideHandleLook::replacePictures(const ilImageRef pictures[3])
{
    for (int i = 0; i < 3; ++i)
        if (pictures[i])
            m_images[i] = pictures[i];
    // Replaced directly, since setImageState would return early for the state already shown.
    if (ZnLSVBase* view = m_item ? guideOverlayView() : nullptr)
        view->replaceOverlayItemImage(m_item, m_images[m_state].get(), false);
}

bool ZnGuideHandleLook::hitTest(const ZnPenEvent& event) const
{
    // A refused handle keeps the size it had, so without this check it would still catch the pen.
    if (m_refused)
        return false;
    const float x = event.x() * event.scale(), y = event.y() * event.scale();
    const int w2 = m_width / 2, h2 = m_height / 2;
    // Both ends count: with centre 100 and width 42, x from 79 to 121 hits.
    return float(m_centreX - w2) <= x && x <= float(m_centreX + w2) && float(m_centreY - h2) <= y &&
           y <= float(m_centreY + h2);
}
