// Before any X header: X.h defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "platform/x11/virtual_keys.h"

#include <X11/keysym.h>

namespace {

// Letters of either case give the one upper-case code, left and right modifiers share a code, and
// keysyms without a mapped key give 0.
TEST(VirtualKeys, KeysymsMapToTheirUsPositions)
{
    // Function keys count up from 0x70: F13 is 0x70 + 12 = 0x7C and F24 is 0x70 + 23 = 0x87.
    const struct {
        KeySym keysym;
        int virtualKey;
    } cases[] = {
        {XK_a, 'A'},
        {XK_Z, 'Z'},
        {XK_0, '0'},
        {XK_9, '9'},
        {XK_F1, 0x70},
        {XK_F13, 0x7C},
        {XK_F14, 0x7D},
        {XK_F24, 0x87},
        {XK_Alt_L, 0x12},
        {XK_Alt_R, 0x12},
        {XK_Control_R, 0x11},
        {XK_Shift_L, 0x10},
        {XK_comma, 188},
        {XK_slash, 0xBF},
        {XK_bracketleft, 0xDB},
        {XK_bracketright, 0xDD},
        {XK_KP_5, 0x65},
        {XK_Return, 0x0D},
        {XK_Escape, 0x1B},
        {XK_Delete, 0x2E},
        {XK_eacute, 0},
        {XK_VoidSymbol, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w32::x11::virtualKeyOfKeysym(c.keysym), c.virtualKey) << std::hex << c.keysym;
}

}  // namespace
