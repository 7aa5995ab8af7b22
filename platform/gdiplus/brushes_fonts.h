/*
 * Small value holders that carry drawing settings to the code that fills and writes text. Setters
 * store what they are given without checking it and return Ok, and drawing code reads it back
 * through the getters. A brush is read through its base class, which gives out just a colour.
 */
#pragma once
// What fills and text take: solid brushes, float rectangles, fonts measured
// in pixels and the string format's alignment and trimming.
#include "platform/gdiplus/types.h"

#include <string>

namespace Gdiplus {

struct RectF {
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
    // Declared because the four-argument constructor would otherwise suppress it; it gives a
    // rectangle of zeros.
    RectF() = default;
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
};

class Brush {
public:
    // Virtual so that a derived brush can be deleted through a Brush pointer.
    virtual ~Brush() = default;
    virtual Color color() const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : m_color(color) {}
    // Writes through the pointer unconditionally, so it must not be null.
    Status GetColor(Color* color) const
    {
        *color = m_color;
        return Ok;
    }
    Status SetColor(const Color& color)
    {
        m_color = color;
        return Ok;
    }
    Color color() const override { return m_color; }

private:
    Color m_color;
};

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };
// Bit flags: BoldItalic is 1 | 2 = 3, and bold with underline is 1 | 4 = 5, which has no
// enumerator of its own. Font therefore takes the style as an INT.
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8
};

// A font by family name; only pixel sizes are drawn.
class Font {
public:
    // A null family is stored as an empty name. The unit defaults to points, so a size in pixels
    // needs UnitPixel passed explicitly, which in turn means spelling out the style before it.
    Font(const WCHAR* family, REAL size, INT style = FontStyleRegular, Unit unit = UnitPoint)
        : m_family(family ? family : u""), m_size(size), m_style(style), m_unit(unit)
    {}
    const std::u16string& family() const { return m_family; }
    REAL GetSize() const { return m_size; }
    INT GetStyle() const { return m_style; }
    Unit GetUnit() const { return m_unit; }

private:
    std::u16string m_family;
    REAL m_size;
    INT m_style;
    Unit m_unit;
};

enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum StringTrimming {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5
};

class StringFormat {
public:
    Status SetAlignment(StringAlignment alignment)
    {
        m_alignment = alignment;
        return Ok;
    }
    Status SetLineAlignment(StringAlignment alignment)
    {
        m_lineAlignment = alignment;
        return Ok;
    }
    Status SetTrimming(StringTrimming trimming)
    {
        m_trimming = trimming;
        return Ok;
    }
    StringAlignment GetAlignment() const { return m_alignment; }
    StringAlignment GetLineAlignment() const { return m_lineAlignment; }
    StringTrimming GetTrimming() const { return m_trimming; }

private:
    StringAlignment m_alignment = StringAlignmentNear;
    StringAlignment m_lineAlignment = StringAlignmentNear;
    // A fresh format trims at a character; a caller that wants no trimming has to set
    // StringTrimmingNone.
    StringTrimming m_trimming = StringTrimmingCharacter;
};

}  // namespace Gdiplus
