/*
 * Lays out a slider's line and mark, paints them and turns mouse events into an integer value.
 * setRange() and setValue() store state and raise m_placementDirty; the mark moves when refresh()
 * finds the flag up and calls placeMark(). updateHook() paints and also records the offset of the
 * slider's parent, which the mouse code subtracts from each point, so no point can be mapped
 * before the first paint. onMouseEvent() finds the part under the pointer, makes it active and,
 * for a drag or a press on the line, maps the point to a value, refreshes and then signals.
 */
#include "ui/widgets/slider.h"

#include "ui/color.h"
#include "ui/events.h"
#include "ui/image.h"
#include "ui/widgets/part_painting.h"

#include <algorithm>

namespace kyUI {

namespace {

int trunc(double value) { return static_cast<int>(value); }

bool isDrag(const MouseEvent& event) { return event.isDown() && !event.isInitialPress() && !event.isFinalRelease(); }

// The extent of an item along x or y, 0 while it has no size.
int extent(const WindowLayoutItem* item, bool alongX)
{
    int w = 0, h = 0;
    item->getSize(w, h);
    return alongX ? w : h;
}

}  // namespace

SliderLineLayout::SliderLineLayout(Slider* slider, int kind)
    : WindowLayout("uibase.slider.line", kind), m_slider(slider)
{
    // hitPart() finds parts by hit testing, and a press on the line has to be told from one on the
    // slider around it.
    setHitTestable(true);
}

SliderMarkItem::SliderMarkItem(Slider* slider) : WindowLayoutItem("uibase.slider.mark"), m_slider(slider) {}

Slider::Slider(const std::string& name, int kind) : WindowLayout(name, kind == 0 ? 0 : 1)
{
    // These arguments equal the field defaults, so setRange() returns early and the dirty flag
    // must be raised by hand below.
    setRange(0, 100, 1);
    m_placementDirty = true;
    setHitTestable(true);
}

Slider::~Slider() = default;

void Slider::applyDefaultLook()
{
    ky::RefPtr<Color> line, normal, highlighted, pressed, disabled;
    makeColor(line, 200, 240, 250, 255);
    makeColor(normal, 100, 200, 200, 255);
    makeColor(highlighted, 150, 230, 230, 255);
    makeColor(pressed, 120, 220, 220, 255);
    makeColor(disabled, 180, 220, 220, 255);
    setLineColor(line.get());
    setMarkColors(normal.get(), highlighted.get(), pressed.get(), disabled.get());
    layoutParts();
}

void Slider::layoutParts()
{
    m_placementDirty = true;
    int w = 0, h = 0;
    if (getSize(w, h)) {
        WindowLayoutItem* lineItem = line();
        if (isAlongX()) {
            // The line is 16 thick and centred; an odd remainder goes to the second margin. Height
            // 30 gives 7 and 7, height 31 gives 7 and 8.
            const int b = trunc((h - 16) / 2.0);
            lineItem->setMargins(1, b, 1, trunc(h - b - 16 + 0.5));
            lineItem->setSize(w - 2, 16);
        } else {
            const int b = trunc((w - 16) * 0.5);
            lineItem->setMargins(b, 1, trunc(w - b - 16 + 0.5), 1);
            lineItem->setSize(16, h - 2);
        }
    }
    // The mark is sized even when the slider has no size yet; mark() creates both parts if they
    // are missing.
    if (isAlongX())
        mark()->setSize(8, 12);
    else
        mark()->setSize(12, 8);
    refresh();
}

void Slider::refresh()
{
    if (!m_placementDirty)
        return;
    // Cleared before placing, even if placeMark() then gives up for lack of a size; layoutParts()
    // raises it again once sizes are set.
    m_placementDirty = false;
    placeMark();
}

WindowLayoutItem* Slider::createLine()
{
    // An override must also set m_line, or line() would call it again on each use.
    m_line = new SliderLineLayout(this, kind());
    m_line->setRep(new WindowLayoutItemRep("uibase.slider.lineRep"));
    appendItem(m_line.get());
    return m_line.get();
}

WindowLayoutItem* Slider::createMark()
{
    // The mark is a child of the line, so the line has to exist first. The cast below requires the
    // line item to be a WindowLayout.
    WindowLayoutItem* lineItem = line();
    m_mark = new SliderMarkItem(this);
    ky::RefPtr<GenericLayoutItemRep> rep(new GenericLayoutItemRep("uibase.slider.markRep"));
    rep->reset();
    m_mark->setRep(rep.get());
    static_cast<WindowLayout*>(lineItem)->appendItem(m_mark.get());
    return m_mark.get();
}

WindowLayoutItem* Slider::line() { return m_line ? m_line.get() : createLine(); }
WindowLayoutItem* Slider::mark() { return m_mark ? m_mark.get() : createMark(); }

// The distance the mark can travel: a line of 148 and a mark of 8 give 140. Both parts must exist,
// since extent() dereferences them.
int Slider::trackLength() const
{
    return trunc(extent(m_line.get(), isAlongX()) - extent(m_mark.get(), isAlongX()) + 0.5);
}

void Slider::placeMark()
{
    if (!m_line || !m_mark || !m_line->hasSize() || !m_mark->hasSize())
        return;
    const int range = m_max - m_min;
    // An empty range would divide by zero. Value 50 of 0 to 100 on a track of 140 gives
    // trunc(70.5) = 70.
    const int pos = range == 0 ? 0 : trunc(m_value * (trackLength() / static_cast<double>(range)) + 0.5);
    int lw = 0, lh = 0, mw = 0, mh = 0;
    m_line->getSize(lw, lh);
    m_mark->getSize(mw, mh);
    // Along y the offset becomes the bottom margin, so larger values move the mark up. The other
    // axis centres it: (16 - 12) / 2 = 2.
    if (isAlongX())
        m_mark->setMargins(pos, m_mark->marginTop(), m_mark->marginRight(), trunc((lh - mh) * 0.5 + 0.5));
    else
        m_mark->setMargins(trunc((lw - mw) * 0.5 + 0.5), m_mark->marginTop(), m_mark->marginRight(), pos);
    m_line->clearPosition();
    m_mark->clearPosition();
    arrangeChildren();
}

bool Slider::toSliderCoords(Point& point)
{
    if (!m_originKnown)
        return false;
    point.set(point.x - m_origin.x, point.y - m_origin.y);
    return true;
}

// Maps a point to an unsnapped, unclamped value and leaves it to setValue() to bring that into
// range. Returns false, with value untouched, while a position is unknown or the track has no
// length.
bool Slider::valueFromPoint(const Point& local, int& value)
{
    Point p = local;
    if (!toSliderCoords(p) || !m_line || !m_mark || !hasPosition() || !m_line->hasPosition())
        return false;
    const int track = trackLength();
    if (track == 0)
        return false;
    const Point& own = position();
    const Point& linePos = m_line->position();
    const int x = trunc(p.x - own.x - linePos.x + 0.5);
    const int y = trunc(p.y - own.y - linePos.y + 0.5);
    // Taking off half the mark puts its centre under the pointer. With a track of 140 and a mark
    // of 8, a point 18 along the line gives 14, and so value 10 of 100.
    const int c = (isAlongX() ? x : y) - trunc(extent(m_mark.get(), isAlongX()) * 0.5);
    value = trunc(c * ((m_max - m_min) / static_cast<double>(track)) + 0.5);
    return true;
}

WindowLayoutItem* Slider::hitPart(MouseEvent& event)
{
    // A drag keeps its part without a hit test, so the pointer may leave the slider while the
    // button is down.
    if (isDrag(event))
        return m_activePart;
    Point p = event.localPoint();
    if (!toSliderCoords(p))
        return m_activePart;
    ky::RefPtr<WindowHitContext> hit(new WindowHitContext(nullptr, trunc(p.x + 0.5), trunc(p.y + 0.5)));
    accept(*hit);
    return hit->found;
}

// Returns whether the event concerns the slider. Moving off all parts still returns true once,
// while the old part is let go; after that a null part gives false.
bool Slider::setActivePart(WindowLayoutItem* part, bool buttonDown)
{
    // Staying on a part changes nothing, so a press on a mark that is already highlighted leaves
    // it highlighted.
    if (m_activePart && m_activePart == part)
        return true;
    if (m_activePart && m_activePart == m_mark.get())
        setMarkState(WindowLayoutItemRep::Normal);
    if (part) {
        if (part != this && part != m_line.get() && part != m_mark.get())
            return false;
        m_activePart = part;
        if (part == m_mark.get())
            setMarkState(buttonDown ? WindowLayoutItemRep::Pressed : WindowLayoutItemRep::Highlighted);
        return true;
    }
    if (!m_activePart)
        return false;
    m_activePart = nullptr;
    return true;
}

// The cast holds only for a mark whose rep is a GenericLayoutItemRep, as createMark() makes it; an
// override has to keep to that.
GenericLayoutItemRep* Slider::markRep() { return static_cast<GenericLayoutItemRep*>(mark()->rep()); }

void Slider::setMarkState(int state)
{
    GenericLayoutItemRep* rep = markRep();
    // A disabled mark keeps its state whatever the pointer does.
    if (rep && !rep->isDisabled())
        rep->setState(state);
}

bool Slider::onMouseEvent(MouseEvent& event)
{
    WindowLayoutItem* part = hitPart(event);
    if (!setActivePart(part, event.isDown()))
        return false;
    if (event.isInitialPress())
        trackingChanged.emit<Slider*, bool>(this, true);
    else if (event.isFinalRelease()) {
        trackingChanged.emit<Slider*, bool>(this, false);
        // A release ends tracking without reading its point, so the value stays as the last drag
        // left it.
        return true;
    }
    // A press on the line jumps to the point; a press on the mark waits for
    // the drag.
    const bool pressOnLine = event.isInitialPress() && part && part == m_line.get();
    if (pressOnLine || isDrag(event)) {
        int value = 0;
        if (valueFromPoint(event.localPoint(), value)) {
            // Compared after snapping and clamping, so moves within one step signal nothing. The
            // refresh comes before the signal, so listeners find the mark already in place.
            const int old = m_value;
            setValue(value);
            refresh();
            if (m_value != old)
                valueChanged.emit<Slider*, int>(this, m_value);
        }
    }
    return true;
}

bool Slider::paintPart(WindowUpdateContext& context, WindowLayoutItem* item)
{
    if (!item->visitSelf(context))
        return false;
    if (!context.target)
        return false;
    WindowLayoutItemRep* rep = item->rep();
    if (!rep)
        return true;
    Point o;
    if (!pathOffsetFromStart(context.path, o))
        return false;
    int w = 0, h = 0;
    item->getSize(w, h);
    PartPaintArea area;
    area.fill = Rectangle(o.x, o.y, w, h);
    if (item == m_line.get() && !rep->image()) {
        // The line shows as a thin band across its middle.
        if (isAlongX())
            area.fill = Rectangle(o.x, o.y + (h - 2) / 2, w, 2);
        else
            area.fill = Rectangle(o.x + (w - 2) / 2, o.y, 2, h);
    }
    // The stretch area keeps the item's full size even when the fill is narrowed to the band.
    area.stretch = Rectangle(o.x, o.y, w, h);
    area.x = trunc(o.x + 0.5);
    area.y = trunc(o.y + 0.5);
    paintPartRep(context.target, rep, area);
    return true;
}

bool Slider::updateHook(WindowUpdateContext& context)
{
    // Taken before the slider joins the path, so it leaves out the slider's own position, which
    // valueFromPoint() subtracts separately.
    m_originKnown = pathOffsetFromStart(context.path, m_origin);
    const size_t depth = context.path.size();
    context.path.push_back(this);
    paintPart(context, this);
    if (m_line) {
        context.path.push_back(m_line.get());
        paintPart(context, m_line.get());
    }
    // The path still holds the line here, because the mark's offset is relative to it. Painting
    // last puts the mark on top.
    if (m_mark) {
        context.path.push_back(m_mark.get());
        paintPart(context, m_mark.get());
    }
    context.path.resize(depth);
    return true;
}

void Slider::setRange(int a, int b, int step)
{
    const int lo = std::min(a, b), hi = std::max(a, b);
    if (lo == m_min && hi == m_max && step == m_step)
        return;
    m_min = lo;
    m_max = hi;
    m_step = step;
    m_placementDirty = true;
}

void Slider::getRange(int& min, int& max) const
{
    min = m_min;
    max = m_max;
}

void Slider::setValue(int value)
{
    if (value == m_value)
        return;
    m_placementDirty = true;
    // A step below 1 leaves the value unsnapped.
    if (m_step > 0)
        value -= value % m_step;
    // Clamping comes after snapping because the snapped value can fall outside the range: with
    // step 5, -7 becomes -5 and then 0.
    value = std::min(value, m_max);
    value = std::max(value, m_min);
    m_value = value;
}

void Slider::setLineColor(Color* color) { line()->rep()->setColor(color); }

// The order is normal, highlighted, pressed, disabled, as applyDefaultLook() passes them;
// setMarkImages() hands its images on in the same order.
void Slider::setMarkColors(Color* c0, Color* c1, Color* c2, Color* c3) { markRep()->setStateColors(c0, c1, c2, c3); }

void Slider::setMarkImages(Image* i0, Image* i1, Image* i2, Image* i3) { markRep()->setStateImages(i0, i1, i2, i3); }

void Slider::setMarkPaintCoreImages(ilImage* i0, ilImage* i1, ilImage* i2, ilImage* i3)
{
    markRep()->setStateImages(i0, i1, i2, i3);
}

void Slider::setLineImage(Image* image)
{
    WindowLayoutItemRep* rep = line()->rep();
    if (rep && rep->isGeneric())
        static_cast<GenericLayoutItemRep*>(rep)->setStateImages(
            image, static_cast<Image*>(nullptr), static_cast<Image*>(nullptr), static_cast<Image*>(nullptr));
}

void Slider::setLinePaintCoreImage(ilImage* image)
{
    WindowLayoutItemRep* rep = line()->rep();
    if (rep && rep->isGeneric())
        static_cast<GenericLayoutItemRep*>(rep)->setStateImages(
            image, static_cast<ilImage*>(nullptr), static_cast<ilImage*>(nullptr), static_cast<ilImage*>(nullptr));
}

void Slider::setDisabled(bool disabled)
{
    // The slider itself may have no rep. The line and mark are created here if needed, and their
    // reps are used unchecked.
    if (rep())
        rep()->setDisabled(disabled);
    line()->rep()->setDisabled(disabled);
    markRep()->setDisabled(disabled);
}

// The mark's rep holds the answer, so asking creates the mark if there is none.
bool Slider::isEnabled() { return !markRep()->isDisabled(); }

}  // namespace kyUI
