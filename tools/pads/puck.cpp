/*
 * Runs a round on-canvas control by moving two images in the current stack view and sorting the
 * pointer into numbered regions. show and trackPointer place the puck, classify through
 * updateRegion and hand the result to the derived showRegion. Areas to redraw gather in one dirty
 * box until a flush. Separately, a flash overlay fades on a host timer whose single record is
 * shared by the pucks, so a new flash, a call of show or a puck's destruction ends whichever fade
 * is running.
 */
#include "tools/pads/puck.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/host/host_timers.h"
#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "services/resources/resource_manager.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <cmath>

namespace {

// The one running flash fade of the program.
struct FlashFade {
    float step = 0.0f;
    ZnPuck* puck = nullptr;
};
// Owned here and set from startFlashFade until stopFlashFade. The timer gets the same pointer, so
// flashFadeTick can tell a tick of an ended fade by comparing the two.
FlashFade* g_fade = nullptr;
int g_fadeTimer = 0;

constexpr int kFadeIntervalMs = 17;
// Eight steps of an eighth take the alpha from 1 to exactly 0, about 136 ms at 17 ms a tick.
constexpr float kFlashStep = -0.125f;

}  // namespace

ZnPuck::ZnPuck(int ringCount, int halfSize, const int* ringRadii, const int* closeTab)
    : m_closeTabEnabled(closeTab != nullptr),
      m_ringCount(ringCount < 1 ? 1 : ringCount),
      m_halfSize(halfSize),
      m_ringRadii(ringRadii),
      m_closeTab(closeTab),
      m_alive(std::make_shared<ZnPuck*>(this))
{
    // The listener is not taken out of the view's list when the puck goes, so it holds a weak
    // reference and does nothing once the lock fails.
    if (ZnSketchViewController* view = ZnSketchViewController::current()) {
        std::weak_ptr<ZnPuck*> alive = m_alive;
        view->displayScaleChanged.push_back([alive] {
            if (auto puck = alive.lock())
                (*puck)->onDisplayScaleChanged();
        });
    }
}

ZnPuck::~ZnPuck()
{
    m_alive.reset();
    // Ends the fade of whichever puck has it, so no record is left pointing here; removeFlash then
    // covers a flash without a running fade.
    stopFlashFade();
    removeFlash();
}

int ZnPuck::displayFactor() { return isHiDpiDisplay() ? 2 : 1; }

float ZnPuck::radius() const { return float(m_halfSize * displayFactor()); }

int ZnPuck::ringRadius(int i) const { return m_ringRadii[i] * displayFactor(); }
int ZnPuck::tabMin() const { return m_closeTab ? m_closeTab[0] * displayFactor() : 0; }
int ZnPuck::tabMax() const { return m_closeTab ? m_closeTab[1] * displayFactor() : 0; }
int ZnPuck::closeCentre() const { return m_closeTab ? m_closeTab[2] * displayFactor() : 0; }
int ZnPuck::closeRadius() const { return m_closeTab ? m_closeTab[3] * displayFactor() : 0; }

void ZnPuck::setRegion(int region)
{
    if (region >= -1 && region <= 7)
        m_region = region;
}

void ZnPuck::setRings(int count, const int* radii)
{
    m_ringCount = count < 1 ? 1 : count;
    m_ringRadii = radii;
}

void ZnPuck::setOffset(int dx, int dy)
{
    m_offsetX = dx;
    m_offsetY = dy;
}

void ZnPuck::updateRegion()
{
    if (isDisabled()) {
        m_region = 0;
        return;
    }
    const int dx = m_pointerX - m_centreX, dy = m_pointerY - m_centreY;
    const int d2 = dx * dx + dy * dy;
    int i = m_ringCount - 1;
    // The outermost ring is not tested: a point outside the inner ones falls in its band, however
    // far out. With radii 10, 20 and 30, a pointer 20 from the centre fails 400 < 400 at the
    // second ring, so i stays 2 and the region is 3.
    for (int k = 0; k <= m_ringCount - 2; ++k) {
        const int r = ringRadius(k);
        if (d2 < r * r) {
            i = k;
            break;
        }
    }
    if (i == m_ringCount - 1 && m_closeTab && m_closeTabEnabled) {
        const float R = radius();
        // The tab's table counts from the lower left corner of the puck's square; subtracting the
        // radius makes the button's centre an offset from the puck's centre.
        const int qx = int(float(closeCentre()) - R - float(dx));
        const int qy = int(float(closeCentre()) - R - float(dy));
        const int c = closeRadius();
        if (qx * qx + qy * qy <= c * c) {
            m_region = -1;
            return;
        }
    }
    m_region = i + 1;
}

void ZnPuck::show(int x, int y)
{
    stopFlashFade();
    if (m_shown)
        return;
    m_shown = true;
    m_pointerX = x;
    m_pointerY = y;
    m_centreX = x + m_offsetX;
    m_centreY = y + m_offsetY;
    updateRegion();
    showRegion(m_region);
}

void ZnPuck::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    setPuckImages(nullptr, nullptr);
    m_offsetX = m_centreX - m_pointerX;
    m_offsetY = m_centreY - m_pointerY;
    invalidate(true);
}

void ZnPuck::trackPointer(int x, int y)
{
    const int dx = x - m_centreX, dy = y - m_centreY;
    const int d2 = dx * dx + dy * dy;
    const int rOut = ringRadius(m_ringCount - 1);
    int newX = m_centreX, newY = m_centreY;
    if (d2 > rOut * rOut && m_closeTab) {
        const float R = radius();
        const int ix = int(float(dx) + R), iy = int(float(dy) + R);
        const int A = tabMin(), B = tabMax(), C = closeCentre();
        // Past a straight edge of the tab the puck moves along one axis, just enough to put the
        // pointer back on the edge. With the centre at 200, R 50 and B 95 the edge lies at 245, so
        // a pointer at y 255 gives a new centre of 210.
        if (A <= ix && ix <= C && iy >= B) {
            newY = int(float(y - B) + R);
        } else if (A <= iy && iy <= C && ix >= B) {
            newX = int(float(x - B) + R);
        } else if (ix >= C && iy >= C) {
            // The tab's corner is an arc of radius B - C about the button's centre; only the
            // distance beyond it moves the puck.
            const float ex = float(ix - C), ey = float(iy - C);
            const float e2 = ex * ex + ey * ey;
            const float bc = float(B - C);
            if (e2 > bc * bc) {
                const float e = std::sqrt(e2);
                const float k = (e - bc) / e;
                newX += int(ex * k);
                newY += int(ey * k);
            }
        } else if (A <= ix && ix <= B && A <= iy && iy <= B) {
            // On the tab: the puck stays.
        } else {
            // Pushes along the pointer's direction by the excess over the outer radius: with rOut
            // 60 and the pointer 100 to the right, k is 0.4 and the puck moves 40. d cannot be 0,
            // since d2 exceeds the squared radius.
            const float d = std::sqrt(float(d2));
            const float k = (d - float(rOut)) / d;
            newX += int(float(dx) * k);
            newY += int(float(dy) * k);
        }
    }
    const bool moved = newX != m_centreX || newY != m_centreY;
    if (moved) {
        // Adds the square being left to the dirty box while the centre is still the old one;
        // otherwise the flush in showRegion would cover only the new place.
        invalidate(false);
        m_centreX = newX;
        m_centreY = newY;
    }
    m_pointerX = x;
    m_pointerY = y;
    const int before = m_region;
    updateRegion();
    if (moved || m_region != before)
        showRegion(m_region);
}

void ZnPuck::invalidate(bool flush)
{
    const float R = radius();
    const ilTile square(int(float(m_centreX) - R), int(float(m_centreY) - R), 0, int(2 * R), int(2 * R), 1);
    ZnLayerStackView* view = currentStackView();
    if (view)
        view->setExtraImagesPosition(square.x, square.y);
    m_dirty = m_dirty.empty() ? square : (square.empty() ? m_dirty : ilTile::unite(m_dirty, square));
    if (!flush)
        return;
    if (view)
        view->invalidateBox(m_dirty, false);
    m_dirty = ilTile(0, 0, 0, 0, 0, 1);
}

void ZnPuck::setPuckImages(ilImage* first, ilImage* second)
{
    if (ZnLayerStackView* view = currentStackView()) {
        view->setLowerExtraImage(first);
        view->setUpperExtraImage(second);
    }
}

void ZnPuck::loadNamedImages(const char16_t* const* names, ilImageRef* images, int n)
{
    kyResourceManager* resources = kyResourceManager::instance();
    if (!resources)
        return;
    const bool doubled = isHiDpiDisplay();
    ZnResourceScaleScope scale(doubled ? 1 : 0);
    for (int i = 0; i < n; ++i)
        images[i] = doubled ? loadHiDpiImage(kyString::IString(names[i])) : resources->loadImage(names[i]);
}

bool ZnPuck::activeToolOverRondel(const int* toolIds, int n)
{
    if (!ZnSketchToolManager::exists())
        return false;
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    for (int i = 0; i < n; ++i) {
        // The first active tool settles the answer and later ids are not asked, so the order of
        // the table counts.
        if (!tools->isToolActive(toolIds[i]))
            continue;
        const ZnTool* tool = dynamic_cast<const ZnTool*>(tools->toolById(toolIds[i]));
        return tool && tool->isOverRondel();
    }
    return false;
}

void ZnPuck::flashAt(int x, int y)
{
    stopFlashFade();
    ilImage* image = m_shown ? nullptr : flashImage();
    if (!image)
        return;
    ZnLayerStackView* view = currentStackView();
    if (!view)
        return;
    ilSize size;
    image->getSize(size);
    view->addOverlayImage(image, x - (size.x >> 1), y - (size.y >> 1), true, 1.0f, true);
    m_flash = image;
    m_flashAlpha = 1.0f;
    startFlashFade(kFlashStep, this);
}

void ZnPuck::setFlashAlpha(float alpha)
{
    if (!m_flash)
        return;
    if (ZnLayerStackView* view = currentStackView())
        view->setOverlayImageOpacity(m_flash.get(), alpha, true);
    m_flashAlpha = alpha;
}

void ZnPuck::removeFlash()
{
    if (m_flash) {
        if (ZnLayerStackView* view = currentStackView())
            view->removeOverlayImage(m_flash.get(), true, true);
        m_flash = nullptr;
    }
    m_flashAlpha = 1.0f;
}

void ZnPuck::startFlashFade(float step, ZnPuck* puck)
{
    if (step > -0.001f && step < 0.001f)
        return;
    if (g_fadeTimer) {
        ZnHostTimers::instance().stop(g_fadeTimer);
        g_fadeTimer = 0;
    }
    delete g_fade;
    g_fade = new FlashFade{step, puck};
    g_fadeTimer = ZnHostTimers::instance().start(kFadeIntervalMs, &ZnPuck::flashFadeTick, g_fade);
    if (g_fadeTimer < 0)
        g_fadeTimer = 0;
}

void ZnPuck::flashFadeTick(void* record)
{
    auto* fade = static_cast<FlashFade*>(record);
    if (!fade || fade != g_fade || !fade->puck)
        return;
    ZnPuck* puck = fade->puck;
    float a = puck->m_flashAlpha + fade->step;
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    puck->setFlashAlpha(a);
    // An alpha of 1 also ends the fade, be it a rising step or a puck without a flash, whose alpha
    // setFlashAlpha leaves alone. stopFlashFade deletes the record, so it must not be read
    // afterwards.
    if (puck->m_flashAlpha == 0.0f || puck->m_flashAlpha == 1.0f)
        stopFlashFade();
}

void ZnPuck::stopFlashFade()
{
    if (g_fadeTimer) {
        ZnHostTimers::instance().stop(g_fadeTimer);
        g_fadeTimer = 0;
    }
    if (FlashFade* fade = g_fade) {
        g_fade = nullptr;
        if (fade->puck)
            fade->puck->removeFlash();
        delete fade;
    }
}

bool ZnPuck::isFlashFading() { return g_fade != nullptr; }
