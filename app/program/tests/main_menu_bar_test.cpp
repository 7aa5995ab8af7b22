// The main frame's menu bar made from the program's menu resource: the
// optional popups in their places, the id-only commands gone without
// leaving stray separators, the Help labels naming this program, and the
// cloud popup for a signed-in and a signed-out user; and the update that
// enables and checks the items each time the menu opens.
#include "app/program/main_menu_bar.h"
#include "app/commands/application_commands.h"
#include "app/program/main_menu_state.h"
#include "app/update/cloud_services.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace w32;

namespace {

// Builds menus, changes them and reads them back as plain lists of labels or ids that can be
// compared whole. The bar tests load the menu resource and have it rebuilt for a set of options;
// the cloud tests fill and update a bare popup from a fake service whose sign-in state they flip.
// The update tests apply a state structure to a built bar, and work out such a state from the
// commands and a focused text field. Each test destroys the menus and windows it made.
std::string label(HMENU menu, int position)
{
    char16_t text[256] = {};
    GetMenuStringW(menu, UINT(position), text, 256, MF_BYPOSITION);
    return kyString::IString(text).asUTF8();
}

// Goes by position because the popups on a bar have no command id to ask for, and because their
// order is part of what is tested.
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
    // GetMenuItemID has no real id for an item that opens a sub-menu, so 0 is put in its place. A
    // caller that must tell it from a separator asks GetSubMenu again.
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
        shown.push_back(GetSubMenu(menu, position) ? 0u : GetMenuItemID(menu, position));
    return shown;
}

// Tests flip signedIn between calls to play a user signing in or out; the account name stays the
// same either way.
class FakeCloud : public ZnCloudService {
public:
    bool signedIn = false;
    bool isSignedIn() override { return signedIn; }
    kyString::IString accountName() override { return kyString::IString(u"ann"); }
};

// The loaded bar is changed in place and handed to the caller, who destroys it; DestroyMenu takes
// the popups along.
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
        // None of these ids may remain in any popup of a bar without options. One of them, 33027,
        // does appear with the options on, as the first item of the Record popup.
        for (unsigned id : {33111u, 33112u, 33145u, 33147u, 33189u, 33019u, 33110u, 33114u, 33115u, 33027u})
            EXPECT_EQ(std::count(items.begin(), items.end(), id), 0) << id << " in popup " << position;
        ASSERT_FALSE(items.empty());
        // A separator is 0 and so is a sub-menu.
        const HMENU popup = GetSubMenu(bar, position);
        for (std::size_t at = 0; at < items.size(); ++at) {
            if (items[at] != 0 || GetSubMenu(popup, int(at)))
                continue;
            // A separator needs an item on both sides. Looking only at the next entry is enough to
            // catch doubles: in 5, 0, 0, 7 the first 0 fails because another separator follows it.
            EXPECT_TRUE(at > 0 && at + 1 < items.size() && (items[at + 1] != 0 || GetSubMenu(popup, int(at + 1))))
                << "stray separator at " << at << " of popup " << position;
        }
    }
    // Help is the fifth popup here; the optional popups would move it further right.
    const HMENU help = GetSubMenu(bar, 4);
    EXPECT_EQ(label(help, 0), "Quillmarch Brisk &Help\tF1");
    EXPECT_EQ(label(help, GetMenuItemCount(help) - 1), "&About Quillmarch Brisk");
    EXPECT_EQ(ids(help).back(), 33018u);
    DestroyMenu(bar);
}

TEST(MainMenuBar, PlacesTheCompanionRecordingAndCloudPopups)
{
    FakeCloud cloud;
    // With everything on, Application and Record go in at positions 3 and 4, which moves Window to
    // 5. The cloud popup follows at 6, just before Help.
    const HMENU bar = builtBar(ZnMenuBarOptions{true, true, &cloud});
    EXPECT_EQ(labels(bar), (std::vector<std::string>{"&File", "&Edit", "&Image", "&Application", "&Record", "&Window",
                                                     "Nimbex", "&Help"}));
    EXPECT_EQ(ids(GetSubMenu(bar, 3)), std::vector<unsigned>{33187u});
    EXPECT_EQ(ids(GetSubMenu(bar, 4)).front(), 33027u);
    // The fake starts signed out, so its popup has the sign-in item, a separator and one last
    // item.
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
    // Filling a popup that already has items replaces them: the six entries of the signed-in user
    // shrink to three.
    fillCloudMenu(popup, cloud);
    EXPECT_EQ(ids(popup), (std::vector<unsigned>{33198u, 0u, 33200u}));
    DestroyMenu(popup);
}

TEST(MainMenuBar, TheCloudPopupFollowsSigningInAndOut)
{
    FakeCloud cloud;
    const HMENU popup = CreatePopupMenu();
    fillCloudMenu(popup, cloud);
    cloud.signedIn = true;
    // The user has signed in since the popup was filled, so the update has to rebuild the items.
    // Its last argument, true here, also grays the account's items.
    updateCloudMenu(popup, cloud, true);
    EXPECT_EQ(ids(popup), (std::vector<unsigned>{33202u, 0u, 33201u, 33199u, 0u, 33200u}));
    EXPECT_EQ(label(popup, 2), "ann");
    for (unsigned id : {33202u, 33201u, 33199u})
        EXPECT_NE(GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
    // The same user with false: the items stay as they are and the graying is lifted.
    updateCloudMenu(popup, cloud, false);
    EXPECT_EQ(ids(popup), (std::vector<unsigned>{33202u, 0u, 33201u, 33199u, 0u, 33200u}));
    EXPECT_EQ(GetMenuState(popup, 33199u, MF_BYCOMMAND) & MF_GRAYED, 0u);
    cloud.signedIn = false;
    // Signing out rebuilds the popup once more, and the sign-in item is grayed by the same
    // argument.
    updateCloudMenu(popup, cloud, true);
    EXPECT_EQ(ids(popup), (std::vector<unsigned>{33198u, 0u, 33200u}));
    EXPECT_EQ(label(popup, 0), "Sign in...");
    EXPECT_NE(GetMenuState(popup, 33198u, MF_BYCOMMAND) & MF_GRAYED, 0u);
    DestroyMenu(popup);
}

TEST(MainMenuBar, APopupLabelGetsItsMnemonic)
{
    struct Case {
        const char16_t* text;
        const char16_t* labelled;
    };
    // A text that begins with the letter gets the ampersand in front of it; any other gets the
    // letter added in brackets, as in "Programm(&A)", where the small a inside the word does not
    // count. A lone "A" and an empty text come back unchanged.
    for (const Case& c : {Case{u"Application", u"&Application"}, Case{u"Anwendung", u"&Anwendung"},
                          Case{u"Programm", u"Programm(&A)"}, Case{u"A", u"A"}, Case{u"", u""}})
        EXPECT_EQ(std::string(withMnemonic(kyString::IString(c.text), u'A').asUTF8()),
                  std::string(kyString::IString(c.labelled).asUTF8()));
}

// MF_BYCOMMAND searches the sub-menus as well, so the bar's handle is enough for an item in any
// popup.
bool grayed(HMENU bar, unsigned id) { return (GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

bool checked(HMENU bar, unsigned id) { return (GetMenuState(bar, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

TEST(MainMenuUpdate, EnablesAndChecksItemsWhereverTheyStand)
{
    // Only the recording popup is added, so Image stays at position 2, where the Adjust part below
    // looks for it.
    const HMENU bar = builtBar(ZnMenuBarOptions{false, true, nullptr});
    ZnMainMenuState state;
    state.save = true;
    state.clear = true;
    state.loadRecording = true;
    state.symmetryY = true;
    state.colorPuck = true;
    applyMainMenuState(bar, state);
    for (unsigned id : {33003u, 33013u, 33141u, 33140u, 33029u})
        EXPECT_FALSE(grayed(bar, id)) << id;
    for (unsigned id : {33021u, 33020u, 33008u, 33009u, 33010u, 33011u, 33121u, 33012u, 33014u, 33137u, 33122u, 33027u,
                        33024u, 33026u, 33028u})
        EXPECT_TRUE(grayed(bar, id)) << id;
    // The symmetryY and colorPuck flags show as check marks, and the two other items looked at
    // stay unchecked.
    EXPECT_TRUE(checked(bar, 33163u));
    EXPECT_TRUE(checked(bar, 33192u));
    EXPECT_FALSE(checked(bar, 33162u));
    EXPECT_FALSE(checked(bar, 33177u));
    // The Adjust sub-menu is grayed as a whole; its own items are untouched.
    const HMENU image = GetSubMenu(bar, 2);
    // The sub-menu has no command id, so its position is searched for; -1 means that none was
    // found and stops the test.
    int adjust = -1;
    for (int position = 0; position < GetMenuItemCount(image); ++position)
        if (GetSubMenu(image, position))
            adjust = position;
    ASSERT_GE(adjust, 0);
    EXPECT_NE(GetMenuState(image, UINT(adjust), MF_BYPOSITION) & MF_GRAYED, 0u);
    state.adjust = true;
    state.clear = false;
    // The second pass runs on the same bar, so it has to lift graying as well as set it: Adjust
    // comes back, while 33141 goes gray with clear turned off.
    applyMainMenuState(bar, state);
    EXPECT_EQ(GetMenuState(image, UINT(adjust), MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_TRUE(grayed(bar, 33141u));
    DestroyMenu(bar);
}

TEST(MainMenuUpdate, AFocusedTextFieldDecidesTheEditItems)
{
    // Window class names ignore case, so "Edit" makes the same control as "EDIT". The parent is
    // created in the argument list and reached later through GetParent; destroying it destroys the
    // field too.
    const HWND edit = CreateWindowExW(
        0, u"Edit", u"some text", WS_CHILD, 0, 0, 80, 20,
        CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr), nullptr,
        nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(isEditControl(edit));
    EXPECT_FALSE(isEditControl(GetParent(edit)));
    ZnEditFieldState field;
    ASSERT_TRUE(editFieldState(edit, &field));
    EXPECT_FALSE(field.hasSelection);
    // Selects the first four characters, "some". The copy that follows puts them on the clipboard,
    // so both flags turn true in the next reading.
    SendMessageW(edit, EM_SETSEL, 0, 4);
    SendMessageW(edit, WM_COPY, 0, 0);
    ASSERT_TRUE(editFieldState(edit, &field));
    EXPECT_TRUE(field.hasSelection);
    EXPECT_TRUE(field.clipboardHasText);

    // Without a document the commands enable none of the Edit items; the
    // field's selection and the clipboard's text do.
    const ZnApplicationCommands commands;
    // The starting point without a field, against which the next state shows what the field alone
    // adds.
    const ZnMainMenuState plain = mainMenuState(commands, nullptr, false);
    EXPECT_FALSE(plain.cut || plain.copy || plain.selectAll || plain.save || plain.addImage);
    const ZnMainMenuState inField = mainMenuState(commands, &field, false);
    EXPECT_TRUE(inField.cut && inField.copy && inField.clear && inField.paste && inField.selectAll);
    // Cleared by hand to test the mapping alone. Cut, copy, clear and paste go off with the two
    // flags; Select All stays on, since it needs neither a selection nor clipboard text.
    field.hasSelection = false;
    field.clipboardHasText = false;
    const ZnMainMenuState empty = mainMenuState(commands, &field, false);
    EXPECT_FALSE(empty.cut || empty.copy || empty.clear || empty.paste);
    EXPECT_TRUE(empty.selectAll);
    DestroyWindow(GetParent(edit));
}

}  // namespace
