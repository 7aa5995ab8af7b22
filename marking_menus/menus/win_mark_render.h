#pragma once
// kyWinMarkRender: draws a marking menu with GDI+ on a device context whose
// pixel (originX, originY) is the menu's centre. It keeps no GDI+ object
// between calls; colours come from the system colour table except the
// rubber-band line's.
#include "marking_menus/menus/mark_render.h"
#include "platform/w32/gdi/gdi_types.h"

class kyWinMarkRender : public kyMarkRender {
public:
    kyWinMarkRender() = default;
    kyWinMarkRender(w32::HDC hdc, int originX, int originY) : hdc(hdc), originX(originX), originY(originY) {}

    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawListPanel(float x, float y, float width, float height) override;
    void drawCentreMark(bool pressed) override;
    void drawImage(Gdiplus::Image* image, float x, float y) override;
    void drawTextItem(const kyMarkTextItem& item, float x, float y) override;
    void drawOptionBox(float x, float y, float size, int state) override;
    void translate(float dx, float dy) override;

    w32::HDC hdc = nullptr;
    int originX = 0;
    int originY = 0;
};
