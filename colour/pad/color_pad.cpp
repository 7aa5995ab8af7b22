/*
 * Keeps the puck's face, its two children and the outside listener in step. The disc and the
 * palette take turns: a tap hides the indicator and opens the palette in the same colour, and a
 * dismissal brings the disc back. A colour picked on either child arrives in colorChanged, which
 * updates the disc, repaints the face and then tells the listener. A colour from elsewhere enters
 * through setColor, which repaints without telling the listener, so it does not return as a new
 * pick. Place and visibility are written straight into the preference values registered in the
 * constructor.
 */
#include "colour/pad/color_pad.h"

#include "colour/pad/color_pad_controller.h"
#include "colour/pad/pad_fills.h"
#include "platform/w32/core/types.h"
#include "services/preferences/user_preference.h"

using kyString::IString;

namespace {

const IString& positionKey()
{
    static const IString key(u"Color Pad Position");
    return key;
}
const IString& visibilityKey()
{
    static const IString key(u"Color Pad Visibility");
    return key;
}

ZnColorPad*& theInstance()
{
    static ZnColorPad* pad = nullptr;
    return pad;
}

}  // namespace

ZnColorPad* ZnColorPad::instance()
{
    if (!theInstance())
        theInstance() = new ZnColorPad;
    return theInstance();
}

bool ZnColorPad::exists() { return theInstance() != nullptr; }

void ZnColorPad::destroyInstance()
{
    delete theInstance();
    theInstance() = nullptr;
}

ZnColorPad::ZnColorPad()
    : ZnPadView({192, 192}, -1),
      m_positionPreference(kyUserPreferencePoint::registerOrGet(positionKey(), w32::POINT{192, 32767})),
      m_visibilityPreference(kyUserPreferenceBool::registerOrGet(visibilityKey(), true))
{
    // Set before the children are made, since both are constructed at position().
    setPosition({m_positionPreference->x, m_positionPreference->y});
    m_indicator = new ZnColorIndicator(position(), 1);
    m_indicator->setOnClickListener(this);
    m_indicator->setColorChangedListener(this);
    addChild(m_indicator);
    m_palette = new ZnColorPalette(position(), 2);
    addChild(m_palette);
    m_palette->setListener(this);
    m_palette->setPickerClickListener(ZnColorPadController::instance());
    kyPreferenceResetEventHandler::registerHandler(this);
}

ZnColorPad::~ZnColorPad()
{
    kyPreferenceResetEventHandler::unregisterHandler(this);
    m_ringImage = m_ringOverImage = ilImageRef();
    if (theInstance() == this)
        theInstance() = nullptr;
}

void ZnColorPad::beforeReset(int kind)
{
    // Kind 18 or 2 passes, kind 4 returns here.
    if (!(kind & 2) && !(kind & 16))
        return;
    kyUserPreference::resetByName(positionKey());
    kyUserPreference::resetByName(visibilityKey());
}

std::vector<IString> ZnColorPad::imageNames() { return {u"color_puck_base.png", u"color_puck_base.png"}; }

void ZnColorPad::onVisibilityChanged(bool visible)
{
    *m_visibilityPreference = visible;
    m_indicator->setVisible(visible);
    // Hiding the pad closes the palette too, but showing it brings back only the disc.
    if (!visible)
        m_palette->setVisible(false);
}

void ZnColorPad::moveTo(ZnViewPoint p)
{
    m_indicator->moveTo(p);
    // Centres the palette on the pad: on a pad 75 wide, a palette 135 wide starts 30 to the left
    // of p.
    m_palette->moveTo({(width() - m_palette->width()) / 2 + p.x, (height() - m_palette->height()) / 2 + p.y});
    setPosition(p);
    *m_positionPreference = w32::POINT{p.x, p.y};
    ZnViewGroup::redraw();
}

void ZnColorPad::updateStateImage(int state)
{
    ZnPadView::loadImages();
    if (!m_ringImage || !m_ringOverImage) {
        m_ringImage = loadViewImage(u"color_puck.png");
        m_ringOverImage = loadViewImage(u"color_puck_over.png");
    }
    ilImageRef disc = indicatorImage();
    if (!disc)
        return;
    ilImage* target = state == kOver ? baseImageB() : baseImageA();
    ilImage* ring = (state == kOver ? m_ringOverImage : m_ringImage).get();
    if (!target)
        return;
    // Cleared first because the disc and ring are blended: without it, translucent edges would
    // build up over the previous colour.
    clearImage(target);
    blendOver(target, disc.get());
    blendOver(target, ring);
}

void ZnColorPad::reloadImages()
{
    m_ringImage = m_ringOverImage = ilImageRef();
    ZnPadView::reloadImages();
}

bool ZnColorPad::onPress(const ZnPenEvent& event)
{
    const bool taken = ZnPadView::onPress(event);
    // A press outside an open palette that is fading out closes it at once.
    if (m_palette && !m_palette->hitTest(event))
        m_palette->dismissIfFading();
    return taken;
}

void ZnColorPad::onClick(ZnView* view)
{
    if (view != m_indicator)
        return;
    m_indicator->setVisible(false);
    // Set before the palette is shown, so that it opens on the disc's colour.
    m_palette->setColor(m_indicator->currentColor());
    m_palette->setVisible(true);
    redraw();
}

void ZnColorPad::colorChanging(const kyColorRGBA&)
{
    // The colour passed in is not needed: the face is rebuilt from the disc's own image.
    updateStateImage(m_state);
    redraw();
}

void ZnColorPad::colorChanged(const kyColorRGBA& colour)
{
    // Must precede updateStateImage, which reads the disc from the indicator.
    m_indicator->setColor(colour);
    updateStateImage(m_state);
    redraw();
    if (m_colorPadListener)
        m_colorPadListener->colorPicked(colour);
}

void ZnColorPad::paletteDismissed()
{
    // Reached from the palette's stopFade, when it has already hidden itself, and from the
    // controller's picker click, when it is still open and is closed here.
    m_indicator->setVisible(true);
    if (isVisible())
        m_palette->setVisible(false);
}

void ZnColorPad::restoreFromPreferences()
{
    refresh();
    setColorPadListener(ZnColorPadController::instance());
    // Compared first, as a toggle would turn a pad that already agrees with the preference the
    // wrong way.
    if (*m_visibilityPreference != isVisible())
        toggleShown();
}

void ZnColorPad::setColor(const kyColorRGBA& colour)
{
    m_indicator->setColor(colour);
    m_palette->setColor(colour);
    updateStateImage(m_state);
    redraw();
}
