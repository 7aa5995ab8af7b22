// The main frame's menu bar made from the program's menu resource: the
// optional popups in their places, the id-only commands gone without
// leaving stray separators, the Help labels naming this program, and the
// cloud popup for a signed-in and a signed-out user.
#include "app/program/main_menu_bar.h"
#include "app/update/cloud_services.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace w32;

namespace {

std::string label(HMENU menu, int position)
{
    char16_t text[256] = {};
    GetMenuStringW(menu, UINT(position), text, 256, MF_BYPOSITION);
    return kyString::IString(text).asUTF8();
}

std::vector<std::string> labels(HMENU menu)
{
    std::vector<std::string> shown;
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
        shown.push_back(label(menu, position));
    return shown;
}

// The ids of the popup's items, 0 for a separator (and for a sub-menu).
std::vector<unsigned> ids(HMENU menu)
{
    std::vector<unsigned> shown;
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
        shown.push_back(GetSubMenu(menu, position) ? 0u : GetMenuItemID(menu, position));
    return shown;
}

class FakeCloud : public ZnCloudService {
public:
    bool signedIn = false;
    bool isSignedIn() override { return signedIn; }
    kyString::IString accountName() override { return kyString::IString(u"ann"); }
};

HMENU builtBar(const ZnMenuBarOptions& options)
{
    const HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(1001));
    buildMainMenuBar(bar, options);
    return bar;
}

TEST(MainMenuBar, HasOnlyTheResourcesPopupsWithoutOptions)
{
    const HMENU bar = builtBar(ZnMenuBarOptions{});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(labels(bar), (std::vector<std::string>{"&File", "&Edit", "&Image", "&Window", "&Help"}));
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::vector<unsigned> items = ids(GetSubMenu(bar, position));
        for (unsigned id : {33111u, 33112u, 33145u, 33147u, 33189u, 33019u, 33110u, 33114u, 33115u, 33027u})
            EXPECT_EQ(std::count(items.begin(), items.end(), id), 0) << id << " in popup " << position;
        ASSERT_FALSE(items.empty());
        // A separator is 0 and so is a sub-menu.
        const HMENU popup = GetSubMenu(bar, position);
        for (std::size_t at = 0; at < items.size(); ++at) {
            if (items[at] != 0 || GetSubMenu(popup, int(at)))
                continue;
            EXPECT_TRUE(at > 0 && at + 1 < items.size() && (items[at + 1] != 0 || GetSubMenu(popup, int(at + 1))))
                << "stray separator at " << at << " of popup " << position;
        }
    }
    const HMENU help = GetSubMenu(bar, 4);
    EXPECT_EQ(label(help, 0), "Quillmarch Brisk &Help\tF1");
    EXPECT_EQ(label(help, GetMenuItemCount(help) - 1), "&About Quillmarch Brisk");
    EXPECT_EQ(ids(help).back(), 33018u);
    DestroyMenu(bar);
}

TEST(MainMenuBar, PlacesTheCompanionRecordingAndCloudPopups)
{
    FakeCloud cloud;
    const HMENU bar = builtBar(ZnMenuBarOptions{true, true, &cloud});
    EXPECT_EQ(labels(bar), (std::vector<std::string>{"&File", "&Edit", "&Image", "&Application", "&Record", "&Window",
                                                     "Nimbex", "&Help"}));
    EXPECT_EQ(ids(GetSubMenu(bar, 3)), std::vector<unsigned>{33187u});
    EXPECT_EQ(ids(GetSubMenu(bar, 4)).front(), 33027u);
    EXPECT_EQ(ids(GetSubMenu(bar, 6)), (std::vector<unsigned>{33198u, 0u, 33200u}));
    DestroyMenu(bar);
}

TEST(MainMenuBar, TheCloudPopupShowsTheSignedInUser)
{
    FakeCloud cloud;
    cloud.signedIn = true;
    const HMENU popup = CreatePopupMenu();
    fillCloudMenu(popup, cloud);
    EXPECT_EQ(ids(popup), (std::vector<unsigned>{33202u, 0u, 33201u, 33199u, 0u, 33200u}));
    EXPECT_EQ(label(popup, 2), "ann");
    cloud.signedIn = false;
    fillCloudMenu(popup, cloud);
    EXPECT_EQ(ids(popup), (std::vector<unsigned>{33198u, 0u, 33200u}));
    DestroyMenu(popup);
}

TEST(MainMenuBar, APopupLabelGetsItsMnemonic)
{
    struct Case {
        const char16_t* text;
        const char16_t* labelled;
    };
    for (const Case& c : {Case{u"Application", u"&Application"}, Case{u"Anwendung", u"&Anwendung"},
                          Case{u"Programm", u"Programm(&A)"}, Case{u"A", u"A"}, Case{u"", u""}})
        EXPECT_EQ(std::string(withMnemonic(kyString::IString(c.text), u'A').asUTF8()),
                  std::string(kyString::IString(c.labelled).asUTF8()));
}

}  // namespace
