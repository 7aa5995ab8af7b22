// The system's cursors and icons, drawn here as plain shapes: black ink with
// a white outline for cursors, a coloured disc or square for icons, with a
// sign on it that tells the message icons apart.

#include "platform/w32/window/icon_picture.h"

#include <cstdlib>

namespace w32::detail {
namespace {

// The side is even, so there is no central pixel; 15 serves as the centre of rings and crosses and
// as the hot spot of centred cursors.
constexpr int kSide = 32;
constexpr int kMiddle = 15;

// The numbers overlap with the icons': 32513 is IBeam here but the error icon in signOf, so an id
// means nothing without knowing which kind is asked for.
enum Cursor : unsigned {
    Arrow = 32512,
    IBeam = 32513,
    Wait = 32514,
    Cross = 32515,
    UpArrow = 32516,
    SizeNWSE = 32642,
    SizeNESW = 32643,
    SizeWE = 32644,
    SizeNS = 32645,
    SizeAll = 32646,
    No = 32648,
    Hand = 32649,
    AppStarting = 32650,
    Help = 32651,
};

// Compares squared distances, so no root is needed: (15, 5) gives 100 and lies on the ring 8 ..
// 10. An inner radius of 0 gives a full disc.
bool onRing(int x, int y, int inner, int outer)
{
    const int d = (x - kMiddle) * (x - kMiddle) + (y - kMiddle) * (y - kMiddle);
    return d >= inner * inner && d <= outer * outer;
}

bool inSpan(int v) { return v >= 4 && v <= 27; }

bool ink(unsigned id, int x, int y)
{
    switch (id) {
    case Arrow:
    case AppStarting:
    case Help:
    case Hand:
        // A wedge with its tip at (0, 0), widening by two pixels every three rows: row 17 reaches
        // x = 11.
        return y < 18 && 3 * x <= 2 * y;
    case UpArrow:
        // The head grows from one pixel at row 4 to seven at row 11; the shaft is three wide.
        return (y >= 4 && y < 12 && 2 * std::abs(x - kMiddle) <= y - 4) || (std::abs(x - kMiddle) <= 1 && inSpan(y));
    case IBeam:
        return (x == kMiddle && inSpan(y)) || ((y == 4 || y == 27) && x >= 12 && x <= 18);
    case Cross:
        return (x == kMiddle && inSpan(y)) || (y == kMiddle && inSpan(x));
    case Wait:
        return onRing(x, y, 8, 10);
    case No:
        return onRing(x, y, 9, 11) || (std::abs(x - y) <= 1 && onRing(x, y, 0, 10));
    case SizeWE:
        return y == kMiddle && inSpan(x);
    case SizeNS:
        return x == kMiddle && inSpan(y);
    case SizeNWSE:
        return x == y && inSpan(x);
    case SizeNESW:
        return x + y == 31 && inSpan(x);
    case SizeAll:
        return (x == kMiddle && inSpan(y)) || (y == kMiddle && inSpan(x));
    default:
        return false;
    }
}

// The sign of a message icon in a 5 x 7 grid, drawn three pixels a cell.
const char* signOf(unsigned id)
{
    switch (id) {
    case 32513:  // error
        return "X...X.X.X..X.X...X...X.X..X.X.X...X";
    case 32514:  // question
        return ".XXX.X...X....X..XX...X.........X..";
    case 32515:  // warning
        return "..X....X....X....X....X.........X..";
    case 32516:  // information
        return "..X........XX....X....X....X...XXX.";
    default:
        return nullptr;
    }
}

bool onSign(const char* sign, int x, int y)
{
    // Division rounds toward zero, so x = 6 would also give column 0; the tests x >= 8 and y >= 5
    // keep such pixels out. The sign covers x 8 .. 22 and y 5 .. 25.
    const int column = (x - 8) / 3, row = (y - 5) / 3;
    return sign && x >= 8 && y >= 5 && column < 5 && row < 7 && sign[row * 5 + column] == 'X';
}

IconFileImage blank(bool cursor)
{
    IconFileImage image;
    image.width = kSide;
    image.height = kSide;
    image.cursor = cursor;
    image.pixels.assign(kSide * kSide, 0);
    return image;
}

}  // namespace

bool systemCursorPicture(unsigned id, IconFileImage* picture)
{
    // An id is known if it inks at least one pixel, so a new shape in ink() needs no second list
    // here. On failure the caller's picture is left untouched.
    bool known = false;
    for (int i = 0; i < kSide * kSide && !known; ++i)
        known = ink(id, i % kSide, i / kSide);
    if (!known)
        return false;
    IconFileImage image = blank(true);
    // The wedge shapes alone ink the corner, and their hot spot is that tip.
    const bool pointsUpLeft = ink(id, 0, 0);
    image.hotX = pointsUpLeft ? 0 : kMiddle;
    image.hotY = pointsUpLeft ? 0 : kMiddle;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // A pixel outside the shape turns white if one of its eight neighbours is ink; the ink
            // test comes first, so the outline never eats into the shape.
            bool outline = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    outline = outline || ink(id, x + dx, y + dy);
            image.pixels[y * kSide + x] = ink(id, x, y) ? 0xFF000000u : outline ? 0xFFFFFFFFu : 0;
        }
    *picture = image;
    return true;
}

bool systemIconPicture(unsigned id, IconFileImage* picture)
{
    std::uint32_t colour = 0;
    switch (id) {
    case 32512:  // application
        colour = 0xFF808080u;
        break;
    case 32513:  // error
        colour = 0xFFD02020u;
        break;
    case 32514:  // question
    case 32516:  // information
        colour = 0xFF2060D0u;
        break;
    case 32515:  // warning
        colour = 0xFFE0C000u;
        break;
    default:
        return false;
    }
    IconFileImage image = blank(false);
    const char* sign = signOf(id);
    // White would be hard to see on the yellow warning disc, so its sign is black.
    const std::uint32_t ink = id == 32515 ? 0xFF000000u : 0xFFFFFFFFu;
    // The application icon is a square without a sign, since signOf gives null and onSign then
    // answers false. The others are discs of radius 14, wide enough to hold the whole sign box.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (id == 32512 ? inSpan(x) && inSpan(y) : onRing(x, y, 0, 14))
                image.pixels[y * kSide + x] = onSign(sign, x, y) ? ink : colour;
    *picture = image;
    return true;
}

}  // namespace w32::detail
