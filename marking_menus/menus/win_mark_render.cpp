/*
 * Paints the parts of a marking menu directly onto the device context, through a GDI+ Graphics
 * made afresh in each drawing call. Positions arrive relative to the menu's centre with y growing
 * upwards, so the methods add x to originX and subtract y from originY to reach device pixels,
 * where y grows downwards. Raised edges come from overlapping fills, which makes the order of the
 * fills part of the result. translate moves the origin that later calls draw from; what is already
 * painted stays where it is.
 */
#include "marking_menus/menus/win_mark_render.h"

#include "marking_menus/menus/mark_items.h"
#include "platform/gdiplus/graphics.h"
#include "platform/w32/gdi/system_colors.h"

namespace {

using Gdiplus::BYTE;
using Gdiplus::Color;

// A COLORREF keeps red in its lowest byte and blue in the third, while Color takes alpha, red,
// green, blue. So 0x00C08040 becomes red 0x40, green 0x80, blue 0xC0, with alpha forced to opaque.
Color systemColour(int index)
{
    const w32::COLORREF colour = w32::GetSysColor(index);
    return Color(255, BYTE(colour & 0xFF), BYTE((colour >> 8) & 0xFF), BYTE((colour >> 16) & 0xFF));
}

void fillSystem(Gdiplus::Graphics& graphics, int colour, float x, float y, float width, float height)
{
    Gdiplus::SolidBrush brush(systemColour(colour));
    graphics.FillRectangle(&brush, x, y, width, height);
}

}  // namespace

void kyWinMarkRender::drawLine(float x1, float y1, float x2, float y2)
{
    Gdiplus::Graphics graphics(hdc);
    Gdiplus::Pen border(Color(0xFFFFFFFF), 5);
    Gdiplus::Pen line(Color(0xFF2D4463), 3);
    const float ax = float(originX) + x1, ay = float(originY) - y1;
    const float bx = float(originX) + x2, by = float(originY) - y2;
    // The 5 pixel white stroke must go first: the 3 pixel stroke then covers its middle and leaves
    // about one pixel of white on either side, which keeps the line visible on dark backgrounds.
    graphics.DrawLine(&border, ax, ay, bx, by);
    graphics.DrawLine(&line, ax, ay, bx, by);
}

void kyWinMarkRender::drawListPanel(float x, float y, float width, float height)
{
    // An empty panel has to stop here, because the fills below add fixed margins and would still
    // paint a 4 by 4 square.
    if (width == 0 || height == 0)
        return;
    Gdiplus::Graphics graphics(hdc);
    const float left = float(originX) + x, top = float(originY) - y;
    // Each fill covers part of the one before. For a width of 100 the highlight spans left - 2 to
    // left + 102, the shadow left to left + 102 and the face left to left + 100, so a light edge
    // survives at the left and top and a dark one at the right and bottom.
    fillSystem(graphics, w32::COLOR_BTNHIGHLIGHT, left - 2, top - 2, width + 4, height + 4);
    fillSystem(graphics, w32::COLOR_BTNSHADOW, left, top, width + 2, height + 2);
    fillSystem(graphics, w32::COLOR_MENU, left, top, width, height);
}

void kyWinMarkRender::drawCentreMark(bool pressed)
{
    Gdiplus::Graphics graphics(hdc);
    Gdiplus::SolidBrush fill(systemColour(pressed ? w32::COLOR_HIGHLIGHT : w32::COLOR_MENU));
    Gdiplus::Pen outline(systemColour(w32::COLOR_MENUTEXT), 2);
    // Half of the 12 pixel diameter is taken off both ways, which puts the circle's centre on the
    // origin.
    const float left = float(originX - 6), top = float(originY - 6);
    graphics.FillEllipse(&fill, left, top, 12.0f, 12.0f);
    graphics.DrawEllipse(&outline, left, top, 12.0f, 12.0f);
}

void kyWinMarkRender::drawImage(Gdiplus::Image* image, float x, float y)
{
    if (!image)
        return;
    const int width = int(image->GetWidth()), height = int(image->GetHeight());
    Gdiplus::Graphics graphics(hdc);
    // The picture is centred on (x, y) in whole pixels: a width of 25 starts 12 pixels left of the
    // centre. Passing the width and height makes GDI+ draw pixel for pixel instead of scaling by
    // the image's stored resolution.
    graphics.DrawImage(image, originX + int(x) - width / 2, originY - height / 2 - int(y), width, height);
}

void kyWinMarkRender::drawTextItem(const kyMarkTextItem& item, float x, float y)
{
    Gdiplus::Graphics graphics(hdc);
    const float w = item.width(), h = item.height();
    const float centreX = float(originX) + x, centreY = float(originY) - y;
    // x and y name the item's centre, so the box starts half its size to the left and above.
    const float boxX = centreX - w / 2, boxY = centreY - h / 2;

    const kyString::IString& family = item.font.family;
    Gdiplus::Font font(family.c_str(), float(item.font.size), item.font.style, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    format.SetAlignment(item.isListItem ? Gdiplus::StringAlignmentNear : Gdiplus::StringAlignmentCenter);
    // The text keeps one item height free at both ends, for the check mark on the left and the
    // submenu triangle on the right. An item of 120 by 20 gets 80 pixels of text, starting 20
    // pixels in.
    const Gdiplus::RectF textBox(boxX + h, boxY, w - 2 * h, h);

    if (item.isListItem) {
        // The two separator lines lie at boxY + h and one pixel lower, just below the area the
        // background fill covers, so that fill does not erase them.
        if (item.separatorAfter) {
            Gdiplus::Pen shadow(systemColour(w32::COLOR_BTNSHADOW), 1);
            Gdiplus::Pen light(systemColour(w32::COLOR_BTNHIGHLIGHT), 1);
            graphics.DrawLine(&shadow, boxX, boxY + h, boxX + w, boxY + h);
            graphics.DrawLine(&light, boxX, boxY + h + 1, boxX + w, boxY + h + 1);
        }
    } else {
        // An item outside a list carries its own raised edge, built as in drawListPanel; the
        // background fill further down supplies the face.
        fillSystem(graphics, w32::COLOR_BTNHIGHLIGHT, boxX - 2, boxY - 2, w + 4, h + 4);
        fillSystem(graphics, w32::COLOR_BTNSHADOW, boxX, boxY, w + 2, h + 2);
    }

    int textColour = w32::COLOR_MENUTEXT, background = w32::COLOR_MENU;
    if (item.state == kyMarkItem::Disabled) {
        textColour = w32::COLOR_GRAYTEXT;
    } else if (item.state == kyMarkItem::Highlighted) {
        textColour = w32::COLOR_HIGHLIGHTTEXT;
        background = w32::COLOR_HIGHLIGHT;
    }
    // This has to follow the edge fills, whose centre it covers, and precede the text and marks,
    // which it would otherwise wipe out.
    fillSystem(graphics, background, boxX, boxY, w, h);

    const char16_t* label = item.label.c_str();
    // A disabled label is drawn twice: a light copy one pixel right and down, then the grey text
    // over it, which gives the engraved look. The length of -1 tells DrawString that the label
    // ends at its null character.
    if (item.state == kyMarkItem::Disabled) {
        Gdiplus::SolidBrush emboss(systemColour(w32::COLOR_BTNHIGHLIGHT));
        const Gdiplus::RectF shifted(textBox.X + 1, textBox.Y + 1, textBox.Width, textBox.Height);
        graphics.DrawString(label, -1, &font, shifted, &format, &emboss);
    }
    Gdiplus::SolidBrush ink(systemColour(textColour));
    graphics.DrawString(label, -1, &font, textBox, &format, &ink);

    // A submenu takes precedence over a check box or radio mark, so an item with both shows only
    // the triangle. Its tip lies half an item height from the right edge: 110 pixels in for an
    // item of 120 by 20.
    if (item.submenu) {
        const float tipX = boxX + w - h / 2;
        const Gdiplus::PointF triangle[] = {{tipX, centreY}, {tipX - 4, centreY - 4}, {tipX - 4, centreY + 4}};
        graphics.FillPolygon(&ink, triangle, 3);
    } else if (item.hasCheckBox || item.hasRadio) {
        Gdiplus::Pen pen(systemColour(textColour), 1);
        // The mark is inset 3 pixels from the box, so a height of 20 gives a side of 14. The radio
        // dot is then 10 wide and starts 2 pixels inside the ring, leaving an even gap all round.
        const float side = h - 6, markX = boxX + 3, markY = boxY + 3;
        // When both flags are set, the check box is drawn and the radio ring is not.
        if (item.hasCheckBox) {
            const Gdiplus::PointF square[] = {
                {markX, markY}, {markX + side, markY}, {markX + side, markY + side}, {markX, markY + side}};
            graphics.DrawPolygon(&pen, square, 4);
            if (item.checked) {
                graphics.DrawLine(&pen, markX, markY, markX + side, markY + side);
                graphics.DrawLine(&pen, markX + side, markY, markX, markY + side);
            }
        } else {
            graphics.DrawEllipse(&pen, markX, markY, side, side);
            if (item.checked)
                graphics.FillEllipse(&ink, markX + 2, markY + 2, h - 10, h - 10);
        }
    }
}

// Draws two overlapping squares centred on (x, y), the front one outlined. With a size of 24 the
// side is 14: the rear square starts at (5, 3) in the text colour, and the front one at (3, 5) in
// the background colour hides all but a 2 pixel strip at the rear's top and right. The size must
// exceed 10 for the side to be positive.
void kyWinMarkRender::drawOptionBox(float x, float y, float size, int state)
{
    Gdiplus::Graphics graphics(hdc);
    int textColour = w32::COLOR_MENUTEXT, background = w32::COLOR_MENU;
    if (state == kyMarkItem::Disabled) {
        textColour = w32::COLOR_GRAYTEXT;
    } else if (state == kyMarkItem::Highlighted) {
        textColour = w32::COLOR_HIGHLIGHTTEXT;
        background = w32::COLOR_HIGHLIGHT;
    }
    const float left = float(originX) + x - size / 2, top = float(originY) - y - size / 2;
    const float side = size - 10;
    fillSystem(graphics, background, left, top, size, size);
    fillSystem(graphics, textColour, left + 5, top + 3, side, side);
    fillSystem(graphics, background, left + 3, top + 5, side, side);
    Gdiplus::Pen pen(systemColour(textColour), 1);
    const Gdiplus::PointF square[] = {
        {left + 3, top + 5}, {left + 3 + side, top + 5}, {left + 3 + side, top + 5 + side}, {left + 3, top + 5 + side}};
    graphics.DrawPolygon(&pen, square, 4);
}

// A positive dy moves the menu up, hence the subtraction. Each step is cut to whole pixels towards
// zero, so a move of 0.9 leaves the origin where it is.
void kyWinMarkRender::translate(float dx, float dy)
{
    originX += int(dx);
    originY -= int(dy);
}
