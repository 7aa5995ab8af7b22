// Native child controls: the edit box's control in the panel's container,
// its text, key and focus signals, its colours and font, the web browser's
// link, and native sides that never outlive their controls.

#include "platform/os/launcher.h"
#include "platform/w32/controls/edit.h"
#include "ui/color.h"
#include "ui/native_control.h"
#include "ui/rep.h"
#include "ui/win32/layered_windows.h"
#include "ui/win32/link_browser.h"
#include "ui/win32/win_edit_box.h"
#include "ui/win32/win_web_browser.h"
#include "win32_fixture.h"

using namespace kyUI;
using kyUIWin32Test::RecordingPanel;
using kyUIWin32Test::Win32Test;

namespace {

// Counts what an edit box tells its users.
struct EditBoxProbe {
    // The handlers append or count and do nothing else, so a test can compare the exact order and
    // number of signals afterwards.
    void onText(EditBox*) { ++textChanges; }
    void onFocus(EditBox*, bool focused) { focusChanges.push_back(focused); }
    void onFinished(bool accepted) { finishes.push_back(accepted); }
    void onImplDestroyed(NativeCommonControl*) { ++implDestroyed; }
    int textChanges = 0;
    std::vector<bool> focusChanges;
    // True is what Return reports and false what Escape reports.
    std::vector<bool> finishes;
    int implDestroyed = 0;
};

class NativeControlsTest : public Win32Test {
protected:
    void SetUp() override
    {
        Win32Test::SetUp();
        // Set after the base set-up and before a panel exists; a test that wants layered windows
        // has to switch them on before it makes its panel.
        setLayeredWindowsEnabled(false);
    }

    // A panel painted in one colour holding an edit box at (20, 10) 80 x 20
    // (y up), made with the panel.
    void makePanelWithEditBox()
    {
        panel = new RecordingPanel;
        makeColor(panelColor, 20, 120, 220, 255);
        panel->rootLayout()->rep()->setColor(panelColor.get());
        panel->rootLayout()->setFrame(Rectangle(100, 100, 200, 60));
        // With deferring off, createImpl below makes the native window and, through it, the edit
        // box's control; no test has to create the edit box by itself.
        panel->setDeferEnabled(false);
        editBox = new EditBox("field", panel.get());
        editBox->setFrame(Rectangle(20, 10, 80, 20));
        // The probe is connected before createImpl, so signals sent during creation are recorded
        // too. A test that compares a full list clears the probe first, as the focus test does.
        editBox->textChanged.connect(kyRTB::bind(&probe, &EditBoxProbe::onText));
        editBox->focusChanged.connect(kyRTB::bind(&probe, &EditBoxProbe::onFocus));
        editBox->editingFinished.connect(kyRTB::bind(&probe, &EditBoxProbe::onFinished));
        editBox->implDestroyed.connect(kyRTB::bind(&probe, &EditBoxProbe::onImplDestroyed));
        panel->createImpl();
        w32test::runUntilIdle();
    }
    // Needs a live native side, because impl() is null once the control's window has gone. Tests
    // that destroy windows therefore fetch the handle beforehand and keep it.
    w32::HWND control() const { return dynamic_cast<WinEditBox*>(editBox->impl())->windowHandle(); }
    std::u16string controlText() const
    {
        // The 300 units include the terminating zero, so at most 299 characters come back.
        char16_t buffer[300] = {};
        w32::GetWindowTextW(control(), buffer, 300);
        return buffer;
    }
    // The container's pixel at a point of the control's client area.
    std::uint32_t shownPixel(int x, int y)
    {
        // RDW_UPDATENOW paints the control before the call returns, so the image taken below holds
        // the current colours and not an earlier painting.
        w32::RedrawWindow(control(), nullptr, nullptr, w32::RDW_INVALIDATE | w32::RDW_ERASE | w32::RDW_UPDATENOW);
        w32test::runUntilIdle();
        const w32::HWND container = w32::GetParent(control());
        const w32::PixelImage image = w32test::windowImage(container);
        // Goes from control to screen to container coordinates, since the image starts at the
        // container's top left corner. The field lies 20 across and 30 down, so its client point
        // (0, 0) is pixel 30 * width + 20. The mask drops the top byte and leaves 0xRRGGBB.
        w32::POINT at{x, y};
        w32::ClientToScreen(control(), &at);
        w32::RECT box{};
        w32::GetWindowRect(container, &box);
        return image.pixels[static_cast<std::size_t>(at.y - box.top) * image.width + (at.x - box.left)] & 0xFFFFFF;
    }

    ky::RefPtr<RecordingPanel> panel;
    ky::RefPtr<Color> panelColor;
    ky::RefPtr<EditBox> editBox;
    EditBoxProbe probe;
};

// The container is a window of its own, owned by the panel and lying exactly over its top left
// corner; the edit control is the container's child. The offsets of the field are measured from
// the panel, which gives the same numbers as measuring from the container.
TEST_F(NativeControlsTest, TheControlLiesInTheContainerOverThePanelAndTakesTheFocus)
{
    makePanelWithEditBox();
    ASSERT_TRUE(editBox->isCreated());
    const w32::HWND edit = control();
    ASSERT_TRUE(w32::IsWindow(edit));
    char16_t name[32] = {};
    w32::GetClassNameW(edit, name, 32);
    EXPECT_EQ(std::u16string(u"kyUI.EDIT"), name);
    const w32::HWND container = w32::GetParent(edit);
    const w32::HWND panelHandle = handleOf(panel.get());
    EXPECT_EQ(w32::GetWindow(container, w32::GW_OWNER), panelHandle);
    w32::RECT panelRect{}, containerRect{}, editRect{};
    w32::GetWindowRect(panelHandle, &panelRect);
    w32::GetWindowRect(container, &containerRect);
    w32::GetWindowRect(edit, &editRect);
    EXPECT_EQ(containerRect.left, panelRect.left);
    EXPECT_EQ(containerRect.top, panelRect.top);
    // y up: the field's top edge is 60 - 30 = 30 pixels below the panel's.
    EXPECT_EQ(editRect.left - panelRect.left, 20);
    EXPECT_EQ(editRect.top - panelRect.top, 30);
    EXPECT_EQ(editRect.right - editRect.left, 80);
    // Nothing in the test asked for the focus: creating the panel with its edit box was enough.
    EXPECT_EQ(w32::GetFocus(), edit);

    // Moving and hiding the panel carry the container along.
    w32::SetWindowPos(panelHandle, nullptr, 300, 200, 0, 0, w32::SWP_NOZORDER | w32::SWP_NOSIZE);
    // No messages are run between the move and this reading, so the container has to follow within
    // SetWindowPos itself. The same holds for hide() below.
    w32::GetWindowRect(container, &containerRect);
    EXPECT_EQ(containerRect.left, 300);
    EXPECT_EQ(containerRect.top, 200);
    panel->hide();
    EXPECT_FALSE(w32::IsWindowVisible(container));
}

TEST_F(NativeControlsTest, TheMouseOutsideTheControlsReachesThePanelBeneathTheContainer)
{
    makePanelWithEditBox();
    const w32::HWND panelHandle = handleOf(panel.get());
    w32::RECT panelRect{};
    w32::GetWindowRect(panelHandle, &panelRect);
    // Drops whatever creation recorded, so that the lists compared below start with the first
    // mouse move.
    panel->events.clear();
    // Beside the field, 150 across and 10 down the panel.
    const w32::POINT besideField{panelRect.left + 150, panelRect.top + 10};
    w32test::moveMouse(besideField);
    w32test::runUntilIdle();
    EXPECT_EQ(panel->events, std::vector<std::string>({"enter", "mouse 0"}));
    ASSERT_FALSE(panel->points.empty());
    // Rows count from 0 at the top, so row 10 of a panel 60 high is y = 60 - 1 - 10 = 49 counted
    // from the bottom.
    EXPECT_EQ(panel->points.back(), Point(150, 60 - 1 - 10)) << "in the panel's own coordinates";
    // Leaving the container for a window beside it is leaving the panel.
    w32test::Spy spy;
    // The window spans 100 to 20 pixels left of the panel, so the pointer at 50 left of it lands
    // inside this window and not on the bare desktop.
    const w32::HWND beside = spy.create(w32::WS_POPUP | w32::WS_VISIBLE, panelRect.left - 100, panelRect.top, 80, 60);
    w32test::moveMouse(w32::POINT{panelRect.left - 50, panelRect.top + 10});
    w32test::runUntilIdle();
    EXPECT_EQ(panel->events.back(), "leave");
    // A click there reaches the panel as well, and no leave comes while the
    // pointer stays.
    panel->events.clear();
    w32test::click(besideField);
    w32test::runUntilIdle();
    // The pointer returns from the other window, so an enter leads the list again. Comparing the
    // whole list also proves that no leave slipped in between the mouse events.
    EXPECT_EQ(panel->events, std::vector<std::string>({"enter", "mouse 0", "mouse 0", "mouse 0"}));
    // Over the field the control keeps the mouse.
    panel->events.clear();
    // The field covers 20 to 100 across and 30 to 50 down, so (30, 40) is well inside it.
    w32test::click(w32::POINT{panelRect.left + 30, panelRect.top + 40});
    w32test::runUntilIdle();
    // Enter and leave may still be recorded while the pointer crosses to the field; what must not
    // arrive is a mouse event.
    for (const std::string& event : panel->events)
        EXPECT_NE(event, "mouse 0");
    w32::DestroyWindow(beside);
}

TEST_F(NativeControlsTest, OnlyTypedTextIsReportedAndTheProgramsTextReachesTheControl)
{
    makePanelWithEditBox();
    w32test::pressKey('A', u"a");
    w32test::releaseKey('A');
    w32test::runUntilIdle();
    // One key with one character gives one report; the release adds none.
    EXPECT_EQ(probe.textChanges, 1);
    EXPECT_EQ(std::u16string(editBox->text().c_str()), u"a");

    // Setting the text it already has and setting a different one are both tried, and neither may
    // raise the count from 1.
    editBox->setText(u"a");
    editBox->setText(u"brush size");
    w32test::runUntilIdle();
    EXPECT_EQ(probe.textChanges, 1);
    EXPECT_EQ(controlText(), u"brush size");

    // More than 255 typed characters are read back as 255.
    w32::SetWindowTextW(control(), std::u16string(300, u'x').c_str());
    // Text put into the window directly counts as typed, unlike setText: the 300 characters arrive
    // as one change, which brings the count to 2.
    EXPECT_EQ(editBox->text().length(), 255u);
    EXPECT_EQ(probe.textChanges, 2);
}

TEST_F(NativeControlsTest, ReturnAndEscapeFinishEditingAndAltDoesNothing)
{
    makePanelWithEditBox();
    for (int key : {w32::VK_RETURN, w32::VK_ESCAPE}) {
        w32test::pressKey(key);
        w32test::releaseKey(key);
    }
    w32test::runUntilIdle();
    EXPECT_EQ(probe.finishes, (std::vector<bool>{true, false}));
    // Sent directly instead of typed, so that the control's own answer, 1, can be checked.
    EXPECT_EQ(w32::SendMessageW(control(), w32::WM_SYSKEYDOWN, 'F', 0), 1);
    EXPECT_EQ(controlText(), u"");
}

TEST_F(NativeControlsTest, FocusChangesAreReportedAndFocusSelectsTheWholeText)
{
    makePanelWithEditBox();
    editBox->setText(u"hello");
    // Forgets the focus changes of creation, so the list compared below holds just the two made
    // here.
    probe.focusChanges.clear();
    editBox->setFocus(false);
    // Giving up the focus hands it to the panel's window; it does not leave the thread without a
    // focus window.
    EXPECT_EQ(w32::GetFocus(), handleOf(panel.get()));
    editBox->setFocus(true);
    EXPECT_EQ(w32::GetFocus(), control());
    EXPECT_EQ(probe.focusChanges, (std::vector<bool>{false, true}));
    // Both start at 9, which is neither expected value, so a message that wrote nothing back would
    // fail the checks. The end is exclusive: "hello" selected whole is 0 to 5.
    w32::DWORD start = 9, end = 9;
    w32::SendMessageW(control(), w32::EM_GETSEL, reinterpret_cast<w32::WPARAM>(&start),
                      reinterpret_cast<w32::LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
}

TEST_F(NativeControlsTest, TheFontCellHeightIsTheSizeRounded)
{
    makePanelWithEditBox();
    const struct {
        float size;
        int height;
    } cases[] = {{12.0f, 12}, {12.4f, 12}, {12.5f, 13}};
    for (const auto& c : cases) {
        editBox->setFontSize(c.size);
        editBox->refresh();
        w32::UpdateWindow(control());
        // WM_GETFONT answers null for a control that uses the system font, hence the check before
        // the font is described.
        const auto font = reinterpret_cast<w32::HGDIOBJ>(w32::SendMessageW(control(), w32::WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << c.size;
        w32::LOGFONTW description{};
        w32::GetObjectW(font, sizeof description, &description);
        // A positive lfHeight is a cell height; a negative one would ask for a character height
        // and give a different size.
        EXPECT_EQ(description.lfHeight, c.height) << c.size;
    }
}

TEST_F(NativeControlsTest, TheBackgroundIsThePanelTintedAndOutlined)
{
    makePanelWithEditBox();
    ky::RefPtr<Color> clear, red;
    // Alpha 0 for both background and border leaves the panel's own colour to show at the inner
    // pixel (40, 10) as well as at the corner (0, 0), where the outline runs.
    makeColor(clear, 0, 0, 0, 0);
    makeColor(red, 255, 0, 0, 255);
    editBox->setBackgroundColor(clear.get());
    editBox->setBorderColor(clear.get());
    editBox->refresh();
    EXPECT_EQ(shownPixel(40, 10), 0x1478DCu);  // the panel's 20, 120, 220
    EXPECT_EQ(shownPixel(0, 0), 0x1478DCu);

    editBox->setBorderColor(red.get());
    ky::RefPtr<Color> halfWhite;
    makeColor(halfWhite, 255, 255, 255, 128);
    editBox->setBackgroundColor(halfWhite.get());
    editBox->refresh();
    // The opaque border covers the tint at the corner, so pure red is expected there.
    EXPECT_EQ(shownPixel(0, 0), 0xFF0000u);
    // Half white over the panel: (c * 127 + 255 * 128 + 127) / 255.
    EXPECT_EQ(shownPixel(40, 10), 0x8ABCEEu);
}

TEST_F(NativeControlsTest, NoNativeSideOutlivesItsControlNorItsPanel)
{
    makePanelWithEditBox();
    // Both handles are taken while the windows live, since control() cannot be used after the
    // panel's window is destroyed.
    const w32::HWND edit = control();
    const w32::HWND container = w32::GetParent(edit);
    // The panel going takes its container and the control with it; the
    // edit box hears that its native side went.
    w32::DestroyWindow(handleOf(panel.get()));
    w32test::runUntilIdle();
    EXPECT_FALSE(w32::IsWindow(edit));
    EXPECT_FALSE(w32::IsWindow(container));
    EXPECT_EQ(editBox->impl(), nullptr);
    EXPECT_FALSE(editBox->isCreated());
    // The fixture's reference keeps the edit box itself alive, so it can be asked afterwards, and
    // it must have heard of the loss exactly once.
    EXPECT_EQ(probe.implDestroyed, 1);

    // A control released while its window lives takes its native side along.
    ky::RefPtr<RecordingPanel> second(new RecordingPanel);
    second->rootLayout()->setFrame(Rectangle(0, 0, 100, 40));
    second->setDeferEnabled(false);
    ky::RefPtr<EditBox> lone(new EditBox("lone", nullptr));
    EXPECT_EQ(lone->createImpl(), 1);
    auto* impl = dynamic_cast<WinEditBox*>(lone->impl());
    ASSERT_NE(impl, nullptr);
    // Counted after createImpl, so the number includes the lone box's native side and has to drop
    // by one when the last reference goes.
    const int before = ToolkitImpl::liveImplCount();
    lone.reset();
    EXPECT_EQ(ToolkitImpl::liveImplCount(), before - 1);
}

TEST_F(NativeControlsTest, ReleasingThePanelEntityTakesEveryNativeWindowAlong)
{
    makePanelWithEditBox();
    const w32::HWND panelHandle = handleOf(panel.get());
    const w32::HWND edit = control();
    const w32::HWND container = w32::GetParent(edit);
    ky::RefPtr<WebBrowser> browser(new WebBrowser("news", panel.get()));
    // The panel is already created when the browser is added, so the browser's native side has to
    // be made by hand.
    ASSERT_EQ(browser->createImpl(), 1);
    const w32::HWND host = dynamic_cast<WinWebBrowser*>(browser->impl())->hostWindow();
    ASSERT_TRUE(w32::IsWindow(host));
    // Includes the native sides of the panel, the edit box and the browser, which are the three
    // missing at the end.
    const int before = ToolkitImpl::liveImplCount();
    // The toolkit lets go first: the native windows still live and must
    // reach nothing that is gone.
    editBox.reset();
    browser.reset();
    panel.reset();
    w32test::runUntilIdle();
    EXPECT_FALSE(w32::IsWindow(host));
    EXPECT_FALSE(w32::IsWindow(edit));
    EXPECT_FALSE(w32::IsWindow(container));
    EXPECT_FALSE(w32::IsWindow(panelHandle));
    EXPECT_EQ(ToolkitImpl::liveImplCount(), before - 3);
}

TEST_F(NativeControlsTest, AWebBrowserShowsItsAddressAsALinkTheDesktopOpens)
{
    makePanelWithEditBox();
    ky::RefPtr<WebBrowser> browser(new WebBrowser("news", panel.get()));
    // Runs from 110 to 190 across, clear of the edit box that ends at 100.
    browser->setFrame(Rectangle(110, 10, 80, 40));
    ASSERT_EQ(browser->createImpl(), 1);
    auto* impl = dynamic_cast<WinWebBrowser*>(browser->impl());
    ASSERT_NE(impl, nullptr);
    ASSERT_TRUE(impl->hasBrowser());
    const w32::HWND host = impl->hostWindow();
    EXPECT_EQ(w32::GetParent(host), w32::GetParent(control())) << "in the controls container";

    browser->navigate(u"https://example.invalid/first");
    browser->navigate(u"https://example.invalid/news");
    // Addresses are kept in the order of the calls; the click further down must open the latest,
    // not the first.
    EXPECT_EQ(impl->browser()->addresses(),
              std::vector<std::u16string>({u"https://example.invalid/first", u"https://example.invalid/news"}));
    w32::UpdateWindow(host);
    w32test::runUntilIdle();
    const w32::HWND container = w32::GetParent(host);
    const w32::PixelImage image = w32test::windowImage(container);
    w32::RECT box{}, containerBox{};
    w32::GetWindowRect(host, &box);
    w32::GetWindowRect(container, &containerBox);
    int linkPixels = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            // Both rectangles are in screen pixels, so subtracting the container's corner gives
            // the position in its image.
            const std::size_t at =
                static_cast<std::size_t>(y - containerBox.top) * image.width + (x - containerBox.left);
            linkPixels += (image.pixels[at] & 0xFFFFFFu) == 0x0000EEu;
        }
    EXPECT_GT(linkPixels, 20) << "the address in link blue, underlined";

    std::vector<std::vector<std::string>> started;
    const auto previous = w32::launcher::replaceRunner([&](const std::vector<std::string>& argv, std::string*) {
        started.push_back(argv);
        return true;
    });
    // SendMessageW returns after the click is handled, which is why the runner can be restored on
    // the next line. The button's release alone opens the link.
    w32::SendMessageW(host, w32::WM_LBUTTONUP, 0, w32::MAKELPARAM(5, 5));
    w32::launcher::replaceRunner(previous);
    ASSERT_EQ(started.size(), 1u);
    // The address is the last argument; the program named before it is left open.
    EXPECT_EQ(started[0].back(), "https://example.invalid/news");
}

}  // namespace
