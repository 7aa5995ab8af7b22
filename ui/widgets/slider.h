#pragma once
// An integer value control built from layout items: a line along one axis
// with a mark that the user drags, or that jumps to where the line is
// pressed. It lays out, paints and handles the mouse by itself.

#include "foundation/core/callback_signal.h"
#include "ui/layout.h"
#include "ui/rep.h"

class ilImage;

namespace kyUI {

class Slider;

class SliderLineLayout : public WindowLayout {
public:
    SliderLineLayout(Slider* slider, int kind);
    Slider* slider() const { return m_slider; }

private:
    Slider* m_slider;
};

class SliderMarkItem : public WindowLayoutItem {
public:
    explicit SliderMarkItem(Slider* slider);
    Slider* slider() const { return m_slider; }

private:
    Slider* m_slider;
};

class Slider : public WindowLayout {
public:
    // Kind 0 runs along x, any other kind along y.
    Slider(const std::string& name, int kind);
    ~Slider() override;

    virtual void applyDefaultLook();
    virtual void layoutParts();
    virtual void refresh();
    virtual WindowLayoutItem* createLine();
    virtual WindowLayoutItem* createMark();
    virtual void placeMark();
    virtual WindowLayoutItem* hitPart(MouseEvent& event);
    virtual bool setActivePart(WindowLayoutItem* part, bool buttonDown);
    virtual void setMarkState(int state);
    virtual bool toSliderCoords(Point& point);
    virtual bool paintPart(WindowUpdateContext& context, WindowLayoutItem* item);

    bool updateHook(WindowUpdateContext& context) override;
    bool onMouseEvent(MouseEvent& event) override;
    bool onMouseEnter() override { return false; }
    bool onMouseLeave() override { return false; }

    // The value is not clamped again.
    void setRange(int a, int b, int step);
    void getRange(int& min, int& max) const;
    int step() const { return m_step; }
    int value() const { return m_value; }
    // Snaps down to the step, then clamps to the range.
    void setValue(int value);

    WindowLayoutItem* line();
    WindowLayoutItem* mark();
    WindowLayoutItem* activePart() const { return m_activePart; }
    bool isAlongX() const { return kind() == 0; }

    void setLineColor(Color* color);
    void setMarkColors(Color* c0, Color* c1, Color* c2, Color* c3);
    void setMarkImages(Image* i0, Image* i1, Image* i2, Image* i3);
    void setMarkPaintCoreImages(ilImage* i0, ilImage* i1, ilImage* i2, ilImage* i3);
    // Only for a line whose rep is generic (the default one is not).
    void setLineImage(Image* image);
    void setLinePaintCoreImage(ilImage* image);
    void setDisabled(bool disabled);
    bool isEnabled();

    kyRTB::Signal trackingChanged;  // Slider*, bool
    kyRTB::Signal valueChanged;     // Slider*, int

private:
    int trackLength() const;
    bool valueFromPoint(const Point& local, int& value);
    GenericLayoutItemRep* markRep();

    int m_min = 0, m_max = 100;
    int m_step = 1;
    int m_value = 100;
    WindowLayoutItem* m_activePart = nullptr;
    ky::RefPtr<SliderLineLayout> m_line;
    ky::RefPtr<SliderMarkItem> m_mark;
    Point m_origin;
    bool m_originKnown = false;
    bool m_placementDirty = false;
    bool m_pressOnLine = false;
};

}  // namespace kyUI
