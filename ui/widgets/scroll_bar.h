#pragma once
// A scroll bar built from layout items: optional arrow buttons, a track
// with two page areas and a three-piece thumb. It keeps the scroll position
// in track pixels and as a fraction, lays out and paints its parts, and
// reports every user action through signals; its user moves the content.

#include "foundation/core/callback_signal.h"
#include "ui/layout.h"

namespace kyUI {

class Color;
class Image;
class Window;

class ScrollBar : public WindowLayout {
public:
    enum Part { Home, Track, End, PreviousPage, Thumb, NextPage, ThumbBegin, ThumbMiddle, ThumbEnd, PartCount };

    // Kind 1 is vertical, any other kind horizontal.
    ScrollBar(Window* window, const std::string& name, int kind);
    ~ScrollBar() override;

    // Builds the parts at the first call, then lays out what changed.
    virtual void refresh();
    virtual void build();
    // Where subclasses give the parts their reps.
    virtual void afterBuild() {}

    bool updateHook(WindowUpdateContext& context) override;
    bool onMouseEvent(MouseEvent& event) override;
    bool onWheelEvent(WheelEvent& event) override;
    bool onMouseEnter() override { return false; }
    bool onMouseLeave() override;

    void setShowArrows(bool show) { m_showArrows = show; }
    bool showsArrows() const { return m_showArrows; }
    void setThickness(int value) { m_thickness = value; }
    void setInnerThickness(int value) { m_innerThickness = value; }
    void setCapLength(int value) { m_capLength = value; }
    void setLength(int length);
    void setContentLength(int length);
    void setLineStep(int step) { m_lineStep = step; }
    void setPageStep(int step);
    void setPositionFraction(double fraction);
    void setPositionPixels(int pixels);

    double fraction() const { return m_fraction; }
    int pixels() const { return m_pixels; }
    int viewLength() const { return m_viewLength; }
    int contentLength() const { return m_contentLength; }
    int lineStep() const { return m_lineStep; }
    int pageStep() const { return m_pageStep; }
    bool isDragging() const { return m_dragging; }
    void getRange(int& min, int& max) const;
    bool isVertical() const { return kind() == 1; }
    // Null before the parts are built.
    WindowLayoutItem* part(Part which) const { return m_parts[which].get(); }
    WindowLayoutItem* activePart() const { return m_activePart; }

    void setEnabled(bool on);
    void setThumbState(int state);
    void setHomeImages(Image* i0, Image* i1, Image* i2, Image* i3);
    void setEndImages(Image* i0, Image* i1, Image* i2, Image* i3);
    void setTrackImages(Image* i0, Image* i1, Image* i2, Image* i3);
    void setThumbBeginImages(Image* i0, Image* i1, Image* i2, Image* i3);
    void setThumbMiddleImages(Image* i0, Image* i1, Image* i2, Image* i3);
    void setThumbEndImages(Image* i0, Image* i1, Image* i2, Image* i3);
    void setTrackColors(Color* c0, Color* c1, Color* c2, Color* c3);
    void setItemImages(WindowLayoutItem* item, Image* i0, Image* i1, Image* i2, Image* i3);
    void setItemColors(WindowLayoutItem* item, Color* c0, Color* c1, Color* c2, Color* c3);

    kyRTB::Signal lineForward;    // ScrollBar*, double fraction
    kyRTB::Signal lineBackward;   // ScrollBar*, double
    kyRTB::Signal pageForward;    // ScrollBar*, double
    kyRTB::Signal pageBackward;   // ScrollBar*, double
    kyRTB::Signal wheelScrolled;  // ScrollBar*, double
    kyRTB::Signal dragStarted;    // ScrollBar*
    kyRTB::Signal dragged;        // ScrollBar*, double
    kyRTB::Signal dragEnded;      // ScrollBar*

private:
    void ensureBuilt();
    void layOut(bool full);
    void placeParts();
    int trackExtent() const;
    bool isPartEnabled(WindowLayoutItem* item) const;
    void setPartState(WindowLayoutItem* item, int state);
    void unhighlight(WindowLayoutItem* item);
    void paintOne(WindowUpdateContext& context, WindowLayoutItem* item);
    double alongAxis(const Point& point) const { return isVertical() ? point.y : point.x; }
    void scrollBy(int contentUnits, kyRTB::Signal& signal);
    class GenericLayoutItemRep* genericRep(WindowLayoutItem* item, bool stretched);

    Window* m_window;
    bool m_showArrows = false;
    int m_thickness = 16;
    int m_innerThickness = 14;
    int m_capLength = 5;
    double m_fraction = 0;
    int m_pixels = 0;
    int m_min = 0, m_max = 0;
    int m_viewLength = 0;
    int m_contentLength = 0;
    int m_lineStep = 1;
    int m_pageStep = 0;
    bool m_pageStepSet = false;
    bool m_dragging = false;
    WindowLayoutItem* m_activePart = nullptr;
    ky::RefPtr<WindowLayoutItem> m_parts[PartCount];
    bool m_built = false;
    bool m_layoutNeeded = false;
    bool m_updateNeeded = false;
};

}  // namespace kyUI
