/*
 * Pins down the button table of ZnToolLayout: the on-screen order, the command, flags and tooltip
 * of sample rows, the picture names derived from the flags, and the answers for ids without a row.
 * The tests read the one shared instance, by position through namesAt and by id through positionOf
 * or the lookups themselves. The last test goes further and loads every named picture from the
 * program's resources in both scale modes, so it needs the resource manager and GDI+ set up first.
 */
#include "tools/layout/tool_layout.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_image.h"
#include "platform/w32/core/process.h"
#include "services/resources/resource_manager.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

struct Names {
    std::string normal, over, pressed, disabled;
};

// Collects the four output strings of imageNames in the order normal, over, pressed, disabled, so
// a test can compare them by name.
Names namesAt(int position)
{
    kyString::IString n, o, p, d;
    ZnToolLayout::instance().imageNames(position, n, o, p, d);
    return {utf8(n), utf8(o), utf8(p), utf8(d)};
}

// A linear search that returns the first match, or -1 for an id that is not on screen. The
// separators share id -2, so for them it would find just the first.
int positionOf(int id)
{
    const ZnToolLayout& layout = ZnToolLayout::instance();
    for (int i = 0; i < layout.count(); ++i)
        if (layout.idAt(i) == id)
            return i;
    return -1;
}

TEST(ToolLayout, OrderHasEveryButtonAndFourSeparators)
{
    const ZnToolLayout& layout = ZnToolLayout::instance();
    ASSERT_EQ(layout.count(), 27);
    std::vector<int> ids;
    for (int i = 0; i < layout.count(); ++i)
        ids.push_back(layout.idAt(i));
    // 23 buttons and 4 separators make the 27 positions. Id 22 does not occur, and 21 and 23 stand
    // inside their groups, out of numeric order.
    const std::vector<int> expected = {0,  1,  -2, 2,  3,  4,  5,  6,  7,  -2, 8,  9,  21, 10,
                                       11, -2, 12, 23, 13, 14, 15, 16, -2, 17, 18, 19, 20};
    EXPECT_EQ(ids, expected);
    // These are the positions of the four -2 entries above; a separator has neither tooltip nor
    // pictures.
    for (int position : {2, 9, 15, 22}) {
        EXPECT_EQ(utf8(layout.toolTipAt(position)), "") << position;
        EXPECT_EQ(namesAt(position).normal, "") << position;
    }
    EXPECT_EQ(positionOf(21), positionOf(9) + 1);
    EXPECT_EQ(positionOf(23), positionOf(12) + 1);
}

TEST(ToolLayout, UnknownIdsAnswerNeutralValues)
{
    const ZnToolLayout& layout = ZnToolLayout::instance();
    // A gap in the numbering, the separator's id, one past the highest id, and a negative id: none
    // of them has a row.
    for (int id : {22, -2, 24, -1}) {
        EXPECT_EQ(layout.commandFor(id), -1) << id;
        EXPECT_EQ(layout.flagsFor(id), 0) << id;
        EXPECT_EQ(utf8(layout.toolTipFor(id)), "") << id;
        // The strings start filled, so a lookup that left its outputs untouched would fail here.
        kyString::IString n(u"x"), o(u"x"), p(u"x"), d(u"x");
        layout.imageNamesFor(id, n, o, p, d);
        EXPECT_EQ(utf8(n) + utf8(o) + utf8(p) + utf8(d), "") << id;
    }
}

TEST(ToolLayout, RowsKeepTheirCommandsFlagsAndTooltips)
{
    const ZnToolLayout& layout = ZnToolLayout::instance();
    struct Row {
        int id, command, flags;
        const char* toolTip;
    };
    // The flags are sums of the behaviour bits: 11 is 1 + 2 + 8, 10 is 2 + 8, 72 is 8 + 64 and 20
    // is 4 + 16.
    const Row rows[] = {
        {0, 532, 11, "Undo (Ctrl+Z)"},  {5, 502, 32, "Zoom/Rotate/Move Canvas (Spacebar)"},
        {6, 602, 10, "Add Text Layer"}, {21, 637, 72, "French Curve (F)"},
        {23, 638, 20, "Steady Stroke"}, {20, 622, 10, "Marlo Library"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(layout.commandFor(row.id), row.command) << row.id;
        EXPECT_EQ(layout.flagsFor(row.id), row.flags) << row.id;
        EXPECT_EQ(utf8(layout.toolTipFor(row.id)), row.toolTip) << row.id;
    }
}

TEST(ToolLayout, PictureNamesFollowTheFlags)
{
    struct Case {
        int id;
        Names names;
    };
    // One case for each branch of the naming rule: a button with a disabled picture, a momentary
    // one, and one with neither flag.
    const Case cases[] = {
        {0, {"palette_undo.png", "palette_undo_over.png", "palette_undo_over.png", "palette_undo_disabled.png"}},
        {17, {"palette_layerEditor.png", "palette_layerEditor_over.png", "palette_layerEditor.png", ""}},
        {8, {"palette_ruler.png", "palette_ruler_over.png", "palette_ruler_press.png", ""}},
    };
    for (const Case& c : cases) {
        const Names got = namesAt(positionOf(c.id));
        EXPECT_EQ(got.normal, c.names.normal);
        EXPECT_EQ(got.over, c.names.over);
        EXPECT_EQ(got.pressed, c.names.pressed);
        EXPECT_EQ(got.disabled, c.names.disabled);
        // The lookup by id has to give the same pressed picture as the lookup by position.
        kyString::IString n, o, p, d;
        ZnToolLayout::instance().imageNamesFor(c.id, n, o, p, d);
        EXPECT_EQ(utf8(p), c.names.pressed);
    }
}

TEST(ToolLayout, EveryPictureLoadsFromTheResourcesInBothScaleModes)
{
    auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    // A null name yields the module of the running executable, here the test program, so the
    // pictures must be linked into it.
    manager->setProgramModule(w32::GetModuleHandleW(nullptr));
    gdiplusAcquire();
    const ZnToolLayout& layout = ZnToolLayout::instance();
    // Counts names, not distinct files: a borrowed pressed picture is loaded and counted again.
    // That makes 8 + 15 + 48 = 71 for each mode, 142 in all.
    int pictures = 0;
    for (int mode : {0, 1}) {
        // The scope lasts for one pass of the loop, so each mode is set for its own pictures.
        ZnResourceScaleScope scope(mode);
        for (int position = 0; position < layout.count(); ++position) {
            kyString::IString n, o, p, d;
            layout.imageNames(position, n, o, p, d);
            for (const kyString::IString* name : {&n, &o, &p, &d}) {
                // Separators have four empty names, and most buttons have no disabled picture.
                if (name->isEmpty())
                    continue;
                ilImageRef image(mode ? loadHiDpiImage(*name) : manager->loadImage(name->c_str()));
                // A missing picture ends the test here, since the size checks below dereference
                // the image.
                ASSERT_NE(image.get(), nullptr) << utf8(*name) << " mode " << mode;
                // The shift doubles the size in mode 1: 40 by 44 pixels become 80 by 88.
                EXPECT_EQ(image->getXsize(), 40 << mode) << utf8(*name);
                EXPECT_EQ(image->getYsize(), 44 << mode) << utf8(*name);
                ++pictures;
            }
        }
    }
    // 23 buttons: undo and redo with three distinct looks and a pressed one
    // borrowed, five momentary ones with two and a borrowed pressed look,
    // sixteen with three.
    EXPECT_EQ(pictures, 2 * (2 * 4 + 5 * 3 + 16 * 3));
    gdiplusRelease();
}

}  // namespace
