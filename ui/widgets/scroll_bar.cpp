#include "ui/widgets/scroll_bar.h"

#include "ui/item_finder.h"
#include "ui/rep.h"
#include "ui/widgets/part_painting.h"
#include "ui/window.h"

#include <algorithm>
#include <cstdint>

namespace kyUI {

namespace {

int trunc(double value) { return static_cast<int>(value); }

bool isDrag(const MouseEvent& event) { return event.isDown() && !event.isInitialPress() && !event.isFinalRelease(); }

// One thumb drag at a time in the whole toolkit.
struct ThumbDrag {
    double startCoordinate = 0;
    int startPixels = 0;
};
ThumbDrag& thumbDrag()
{
    static ThumbDrag drag;
    return drag;
}

const char* const kPartNames[ScrollBar::PartCount] = {
    "ScrollBar.home",        "ScrollBar.SliderContainer", "ScrollBar.end",
    "ScrollBar.PrePage",     "ScrollBar.Slider",          "ScrollBar.NextPage",
    "ScrollBar.SliderBegin", "ScrollBar.SliderMiddle",    "ScrollBar.SliderEnd",
};

}  // namespace

ScrollBar::ScrollBar(Window* window, const std::string& name, int kind)
    : WindowLayout(name, kind == 1 ? 1 : 0), m_window(window)
{
    setHitTestable(true);
}

ScrollBar::~ScrollBar() = default;

void ScrollBar::build()
{
    const int axis = isVertical() ? 1 : 0;
    const auto add = [this](WindowLayout* layout, WindowLayoutItem* item) {
        if (isVertical())
            layout->prependItem(item);
        else
            layout->appendItem(item);
    };
    for (int i = 0; i < PartCount; ++i) {
        const bool isLayoutPart = i == Track || i == Thumb;
        m_parts[i] = isLayoutPart ? new WindowLayout(kPartNames[i], axis) : new WindowLayoutItem(kPartNames[i]);
        if (isLayoutPart)
            m_parts[i]->setHitTestable(true);
    }
    for (int arrow : {Home, End}) {
        if (m_showArrows)
            m_parts[arrow]->setSize(m_innerThickness, m_innerThickness);
        else
            m_parts[arrow]->setSize(0, 0)->setVisible(false);
    }
    auto* track = static_cast<WindowLayout*>(m_parts[Track].get());
    auto* thumb = static_cast<WindowLayout*>(m_parts[Thumb].get());
    add(this, m_parts[Home].get());
    add(this, track);
    add(this, m_parts[End].get());
    add(track, m_parts[PreviousPage].get());
    add(track, thumb);
    add(track, m_parts[NextPage].get());
    for (int piece : {ThumbBegin, ThumbMiddle, ThumbEnd}) {
        m_parts[piece]->setHitTestable(false);
        add(thumb, m_parts[piece].get());
    }
    afterBuild();
}

void ScrollBar::ensureBuilt()
{
    if (m_built)
        return;
    build();
    m_built = true;
    m_layoutNeeded = true;
    m_updateNeeded = true;
}

void ScrollBar::refresh()
{
    ensureBuilt();
    if (!m_updateNeeded)
        return;
    layOut(m_layoutNeeded);
    m_layoutNeeded = false;
    m_updateNeeded = false;
}

void ScrollBar::setLength(int length)
{
    m_viewLength = length;
    m_layoutNeeded = true;
    m_updateNeeded = true;
    if (isVertical())
        setSize(m_thickness, length);
    else
        setSize(length, m_thickness);
}

void ScrollBar::setContentLength(int length)
{
    m_contentLength = length;
    m_layoutNeeded = true;
    m_updateNeeded = true;
}

void ScrollBar::setPageStep(int step)
{
    m_pageStep = step;
    m_pageStepSet = true;
}

void ScrollBar::setPositionFraction(double fraction)
{
    m_updateNeeded = true;
    m_fraction = std::min(1.0, std::max(0.0, fraction));
    m_pixels = trunc(m_fraction * (m_max - m_min));
}

void ScrollBar::setPositionPixels(int pixels)
{
    m_updateNeeded = true;
    if (pixels < m_min)
        pixels = m_min;
    if (pixels > m_max)
        pixels = m_max;
    m_pixels = pixels;
    m_fraction = pixels == 0 ? 0.0 : static_cast<double>(pixels) / (m_max - m_min);
}

void ScrollBar::getRange(int& min, int& max) const
{
    min = m_min;
    max = m_max;
}

int ScrollBar::trackExtent() const
{
    const WindowLayoutItem* track = m_parts[Track].get();
    if (!track)
        return 0;
    int w = 0, h = 0;
    track->getSize(w, h);
    return isVertical() ? h : w;
}

void ScrollBar::layOut(bool full)
{
    if (!hasSize())
        return;
    setEnabled(m_viewLength < m_contentLength);
    const int a = m_thickness, b = m_innerThickness, c = (a - b) / 2;
    WindowLayoutItem* track = m_parts[Track].get();
    WindowLayoutItem* thumb = m_parts[Thumb].get();
    if (full) {
        int d = m_viewLength;
        int64_t e;
        const int64_t content = m_contentLength > 0 ? m_contentLength : 1;
        if (m_showArrows) {
            const int f = d - 2 * a;
            e = static_cast<int64_t>(f + c) * d / content;
            d = f;
        } else {
            e = static_cast<int64_t>(d) * d / content;
        }
        const int thumbLength = static_cast<int>(std::max<int64_t>(e, b));
        if (isVertical()) {
            track->setSize(a, d)->setPosition(0, m_viewLength - d);
            if (m_showArrows) {
                m_parts[Home]->setPosition(c, c + a);
                m_parts[End]->setPosition(c, c);
            }
            thumb->setSize(a, thumbLength);
        } else {
            track->setSize(d, a)->setPosition(0, 0);
            if (m_showArrows) {
                m_parts[Home]->setPosition(c + d, c);
                m_parts[End]->setPosition(c + d + a, c);
            }
            thumb->setSize(thumbLength, a);
        }
        m_min = 0;
        m_max = d - thumbLength;
        setPositionFraction(m_fraction);
        const int T = trackExtent();
        if (!m_pageStepSet && T > 0)
            m_pageStep = static_cast<int>(static_cast<int64_t>(thumbLength) * m_contentLength / T);
    }
    placeParts();
}

void ScrollBar::placeParts()
{
    const int b = m_innerThickness, c = (m_thickness - b) / 2, s = m_capLength, p = m_pixels;
    int tw = 0, th = 0, mw = 0, mh = 0;
    m_parts[Track]->getSize(tw, th);
    m_parts[Thumb]->getSize(mw, mh);
    if (isVertical()) {
        m_parts[PreviousPage]->setPosition(c, th - p)->setSize(b, p);
        m_parts[NextPage]->setPosition(c, 0)->setSize(b, th - mh - p);
        m_parts[Thumb]->setPosition(c, th - mh - p);
        m_parts[ThumbBegin]->setPosition(0, mh - s)->setSize(b, s);
        m_parts[ThumbEnd]->setPosition(0, 0)->setSize(b, s);
        m_parts[ThumbMiddle]->setPosition(0, s)->setSize(b, mh - 2 * s);
    } else {
        m_parts[PreviousPage]->setPosition(0, c)->setSize(p, b);
        m_parts[NextPage]->setPosition(p + mw, c)->setSize(tw - mw - p, b);
        m_parts[Thumb]->setPosition(p, c);
        m_parts[ThumbBegin]->setPosition(0, 0)->setSize(s, b);
        m_parts[ThumbEnd]->setPosition(mw - s, 0)->setSize(s, b);
        m_parts[ThumbMiddle]->setPosition(s, 0)->setSize(mw - 2 * s, b);
    }
}

void ScrollBar::setEnabled(bool on)
{
    if (!m_built)
        return;
    std::vector<WindowLayoutItem*> reps{m_parts[Track].get()};
    if (m_showArrows) {
        reps.push_back(m_parts[Home].get());
        reps.push_back(m_parts[End].get());
    }
    for (WindowLayoutItem* item : reps) {
        WindowLayoutItemRep* rep = item->rep();
        if (!rep)
            continue;
        if (!on)
            rep->setState(WindowLayoutItemRep::Disabled);
        else if (rep->isDisabled())
            rep->setState(WindowLayoutItemRep::Normal);
    }
    for (int piece : {Thumb, ThumbBegin, ThumbMiddle, ThumbEnd})
        m_parts[piece]->setVisible(on);
}

void ScrollBar::setThumbState(int state)
{
    for (int piece : {ThumbBegin, ThumbMiddle, ThumbEnd})
        if (m_parts[piece] && m_parts[piece]->rep())
            m_parts[piece]->rep()->setState(state);
}

GenericLayoutItemRep* ScrollBar::genericRep(WindowLayoutItem* item, bool stretched)
{
    WindowLayoutItemRep* rep = item->rep();
    if (rep && rep->isGeneric())
        return static_cast<GenericLayoutItemRep*>(rep);
    auto* fresh = new GenericLayoutItemRep(item->name() + "Rep");
    if (stretched)
        fresh->setFillMode(GenericLayoutItemRep::Stretched);
    item->setRep(fresh);
    return fresh;
}

void ScrollBar::setHomeImages(Image* i0, Image* i1, Image* i2, Image* i3)
{
    ensureBuilt();
    genericRep(m_parts[Home].get(), false)->setStateImages(i0, i1, i2, i3);
}
void ScrollBar::setEndImages(Image* i0, Image* i1, Image* i2, Image* i3)
{
    ensureBuilt();
    genericRep(m_parts[End].get(), false)->setStateImages(i0, i1, i2, i3);
}
void ScrollBar::setTrackImages(Image* i0, Image* i1, Image* i2, Image* i3)
{
    ensureBuilt();
    genericRep(m_parts[Track].get(), true)->setStateImages(i0, i1, i2, i3);
}
void ScrollBar::setThumbBeginImages(Image* i0, Image* i1, Image* i2, Image* i3)
{
    ensureBuilt();
    genericRep(m_parts[ThumbBegin].get(), false)->setStateImages(i0, i1, i2, i3);
}
void ScrollBar::setThumbMiddleImages(Image* i0, Image* i1, Image* i2, Image* i3)
{
    ensureBuilt();
    genericRep(m_parts[ThumbMiddle].get(), true)->setStateImages(i0, i1, i2, i3);
}
void ScrollBar::setThumbEndImages(Image* i0, Image* i1, Image* i2, Image* i3)
{
    ensureBuilt();
    genericRep(m_parts[ThumbEnd].get(), false)->setStateImages(i0, i1, i2, i3);
}
void ScrollBar::setTrackColors(Color* c0, Color* c1, Color* c2, Color* c3)
{
    ensureBuilt();
    genericRep(m_parts[Track].get(), true)->setStateColors(c0, c1, c2, c3);
}
void ScrollBar::setItemImages(WindowLayoutItem* item, Image* i0, Image* i1, Image* i2, Image* i3)
{
    genericRep(item, true)->setStateImages(i0, i1, i2, i3);
}
void ScrollBar::setItemColors(WindowLayoutItem* item, Color* c0, Color* c1, Color* c2, Color* c3)
{
    genericRep(item, false)->setStateColors(c0, c1, c2, c3);
}

bool ScrollBar::isPartEnabled(WindowLayoutItem* item) const
{
    if (item == m_parts[Thumb].get() || item == m_parts[PreviousPage].get() || item == m_parts[NextPage].get())
        return true;
    return item->rep() && !item->rep()->isDisabled();
}

void ScrollBar::setPartState(WindowLayoutItem* item, int state)
{
    if (item == m_parts[Thumb].get())
        setThumbState(state);
    else if (item->rep())
        item->rep()->setState(state);
}

void ScrollBar::unhighlight(WindowLayoutItem* item)
{
    if (isPartEnabled(item))
        setPartState(item, WindowLayoutItemRep::Normal);
}

void ScrollBar::scrollBy(int contentUnits, kyRTB::Signal& signal)
{
    const int64_t content = m_contentLength > 0 ? m_contentLength : 1;
    setPositionPixels(m_pixels + static_cast<int>(static_cast<int64_t>(trackExtent()) * contentUnits / content));
    m_updateNeeded = true;
    signal.emit<ScrollBar*, double>(this, m_fraction);
}

bool ScrollBar::onMouseEvent(MouseEvent& event)
{
    // A drag ends with the release wherever the pointer is.
    if (event.isFinalRelease() && m_dragging) {
        m_dragging = false;
        dragEnded.emit<ScrollBar*>(this);
    }
    WindowLayoutItem* part = m_activePart;
    if (!isDrag(event)) {
        part = nullptr;
        if (m_window && m_window->rootLayout()) {
            const Point p = roundHitPoint(event.localPoint());
            ky::RefPtr<WindowHitContext> hit(
                new WindowHitContext(nullptr, static_cast<int>(p.x), static_cast<int>(p.y)));
            m_window->rootLayout()->accept(*hit);
            part = hit->found;
        }
        if (part) {
            LayoutItemFinder finder;
            if (!finder.findItem(this, part))
                return false;
        }
    }
    if (!part && !m_activePart)
        return false;
    if (m_activePart && m_activePart != part) {
        unhighlight(m_activePart);
        m_activePart = nullptr;
    }
    if (!part)
        return true;
    m_activePart = part;

    WindowLayoutItem* thumb = m_parts[Thumb].get();
    if (isDrag(event)) {
        if (part == thumb && m_dragging) {
            int delta = trunc(alongAxis(event.localPoint()) - thumbDrag().startCoordinate);
            if (isVertical())
                delta = -delta;
            setPositionPixels(thumbDrag().startPixels + delta);
            dragged.emit<ScrollBar*, double>(this, m_fraction);
        }
    } else if (event.isButtonPress()) {
        if (!isPartEnabled(part))
            return true;
        setPartState(part, WindowLayoutItemRep::Pressed);
        if (part == m_parts[Home].get())
            scrollBy(-m_lineStep, lineBackward);
        else if (part == m_parts[End].get())
            scrollBy(m_lineStep, lineForward);
        else if (part == m_parts[PreviousPage].get())
            scrollBy(-m_pageStep, pageBackward);
        else if (part == m_parts[NextPage].get())
            scrollBy(m_pageStep, pageForward);
        else if (part == thumb) {
            thumbDrag().startPixels = m_pixels;
            thumbDrag().startCoordinate = alongAxis(event.localPoint());
            m_dragging = true;
            dragStarted.emit<ScrollBar*>(this);
        }
    } else if (!event.isFinalRelease() && isPartEnabled(part)) {
        setPartState(part, WindowLayoutItemRep::Highlighted);
    }
    return true;
}

bool ScrollBar::onMouseLeave()
{
    if (!m_activePart)
        return false;
    unhighlight(m_activePart);
    m_activePart = nullptr;
    return true;
}

bool ScrollBar::onWheelEvent(WheelEvent& event)
{
    const int64_t content = m_contentLength > 0 ? m_contentLength : 1;
    setPositionPixels(trunc(m_pixels - trackExtent() * (event.delta() * 2.5) / static_cast<double>(content)));
    wheelScrolled.emit<ScrollBar*, double>(this, m_fraction);
    return true;
}

void ScrollBar::paintOne(WindowUpdateContext& context, WindowLayoutItem* item)
{
    if (!item->visitSelf(context))
        return;
    WindowLayoutItemRep* rep = item->rep();
    if (!context.target || !rep || !item->hasSize())
        return;
    Point o;
    if (!pathOffsetFromStart(context.path, o))
        return;
    const double s = m_window ? m_window->scaleFactor() : 1.0;
    int w = 0, h = 0;
    item->getSize(w, h);
    PartPaintArea area;
    area.fill = Rectangle(o.x * s, o.y * s, w * s, h * s);
    area.stretch = area.fill;
    area.x = trunc(trunc(o.x + 0.5) * s);
    area.y = trunc(trunc(o.y + 0.5) * s);
    paintPartRep(context.target, rep, area);
}

bool ScrollBar::updateHook(WindowUpdateContext& context)
{
    refresh();
    const size_t depth = context.path.size();
    const auto paintChild = [&](WindowLayoutItem* item) {
        context.path.push_back(item);
        paintOne(context, item);
        context.path.pop_back();
    };
    context.path.push_back(this);
    paintOne(context, this);
    if (m_showArrows) {
        paintChild(m_parts[Home].get());
        paintChild(m_parts[End].get());
    }
    context.path.push_back(m_parts[Track].get());
    paintOne(context, m_parts[Track].get());
    context.path.push_back(m_parts[Thumb].get());
    paintOne(context, m_parts[Thumb].get());
    for (int piece : {ThumbBegin, ThumbMiddle, ThumbEnd})
        paintChild(m_parts[piece].get());
    context.path.resize(depth);
    return true;
}

}  // namespace kyUI
