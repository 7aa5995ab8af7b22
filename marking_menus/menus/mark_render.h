#pragma once
// kyMarkRender: what a marking menu asks of whatever it is drawn on. Points
// are menu coordinates (relative to the centre, y up).

namespace Gdiplus {
class Image;
}
class kyMarkTextItem;

class kyMarkRender {
public:
    virtual ~kyMarkRender() = default;
    // The rubber-band line from the centre to the pointer.
    virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
    // The raised panel behind the list rows; (x, y) is its top left.
    virtual void drawListPanel(float x, float y, float width, float height) = 0;
    virtual void drawCentreMark(bool pressed) = 0;
    // The image centred on (x, y); nothing for a null image.
    virtual void drawImage(Gdiplus::Image* image, float x, float y) = 0;
    virtual void drawTextItem(const kyMarkTextItem& item, float x, float y) = 0;
    virtual void drawOptionBox(float x, float y, float size, int state) = 0;
    virtual void translate(float dx, float dy) = 0;
};
