/*
 * Checks the translation between the program's icon, button and answer numbers and the Win32
 * message box: the style going in, the command coming back, and the joining of text and detail. A
 * handler answers each box, so none waits for a user, and it keeps the question for the test to
 * inspect. Two further tests cover the warning beep and the nesting of wait cursors.
 */
#include "services/shell/message_box.h"

#include "platform/w32/w32.h"
#include "platform/w32/testing/w32test.h"
#include "services/shell/wait_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace w32;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    // The handler refers to this fixture, so it must not outlive it.
    ~MessageBoxTest() override { w32test::answerMessageBoxes(nullptr); }

    // Answers the next boxes with `command` and keeps what they asked.
    void answerWith(int command)
    {
        // The handler stays in place until it is replaced, so one call serves several boxes;
        // `asked` then holds the latest question.
        w32test::answerMessageBoxes([this, command](const detail::MessageBoxQuestion& question) {
            asked = question;
            return command;
        });
    }

    detail::MessageBoxQuestion asked;
};

struct StyleCase {
    int icon;
    int buttons;
    int defaultAnswer;
    UINT style;
};

// Icon 7 and buttons 9 are outside the known numbers and fall back to the information icon and a
// lone OK. The default button goes by the answer's place in the box: Cancel is third in
// yes/no/cancel but first in cancel/try/continue. An answer that the box does not offer, as Cancel
// with a lone OK, leaves the first button, whose style bits are zero.
const StyleCase kStyles[] = {
    {0, 0, kyAnswerOK, MB_ICONINFORMATION | MB_OK},
    {1, 0, kyAnswerCancel, MB_ICONWARNING | MB_OK},
    {2, 9, kyAnswerOK, MB_ICONERROR | MB_OK},
    {7, 1, kyAnswerOK, MB_ICONINFORMATION | MB_OKCANCEL},
    {0, 1, kyAnswerCancel, MB_ICONINFORMATION | MB_OKCANCEL | MB_DEFBUTTON2},
    {0, 2, kyAnswerYes, MB_ICONINFORMATION | MB_YESNO},
    {0, 2, kyAnswerNo, MB_ICONINFORMATION | MB_YESNO | MB_DEFBUTTON2},
    {0, 3, kyAnswerYes, MB_ICONINFORMATION | MB_YESNOCANCEL},
    {0, 3, kyAnswerNo, MB_ICONINFORMATION | MB_YESNOCANCEL | MB_DEFBUTTON2},
    {0, 3, kyAnswerCancel, MB_ICONINFORMATION | MB_YESNOCANCEL | MB_DEFBUTTON3},
    {0, 4, kyAnswerCancel, MB_ICONINFORMATION | MB_CANCELTRYCONTINUE},
    {0, 4, kyAnswerTryAgain, MB_ICONINFORMATION | MB_CANCELTRYCONTINUE | MB_DEFBUTTON2},
    {0, 4, kyAnswerContinue, MB_ICONINFORMATION | MB_CANCELTRYCONTINUE | MB_DEFBUTTON3},
    {0, 5, kyAnswerRetry, MB_ICONINFORMATION | MB_RETRYCANCEL},
    {0, 5, kyAnswerCancel, MB_ICONINFORMATION | MB_RETRYCANCEL | MB_DEFBUTTON2},
};

TEST_F(MessageBoxTest, IconButtonsAndDefaultMapToTheStyle)
{
    for (const StyleCase& c : kStyles) {
        SCOPED_TRACE(testing::Message() << c.icon << " " << c.buttons << " " << c.defaultAnswer);
        answerWith(IDOK);
        showMessageBox(u"Text", u"", c.icon, c.buttons, c.defaultAnswer, u"");
        // Other flags in the type are masked out. MB_HELP stays in the mask, so an empty help
        // topic must leave it clear.
        EXPECT_EQ(asked.type & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK | MB_HELP), c.style);
        EXPECT_EQ(asked.caption, u"Varnholt Quillmarch Brisk");
        EXPECT_EQ(asked.owner, nullptr);
    }
}

TEST_F(MessageBoxTest, CommandsMapToAnswersAndAnythingElseToTheDefault)
{
    // The second number is the expected answer. IDABORT, IDIGNORE and -1 have no answer of their
    // own, so they give the default passed in, here 4.
    const std::pair<int, int> answers[] = {{IDOK, 0},       {IDCANCEL, 1},   {IDYES, 2},   {IDNO, 3},     {IDRETRY, 4},
                                           {IDCONTINUE, 5}, {IDTRYAGAIN, 6}, {IDABORT, 4}, {IDIGNORE, 4}, {-1, 4}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.first);
        answerWith(a.first);
        // The box is a yes/no/cancel one, yet commands it has no button for are translated too:
        // the mapping does not look at the button set.
        EXPECT_EQ(showMessageBox(u"Text", u"", 0, 3, 4, u""), a.second);
    }
}

TEST_F(MessageBoxTest, TheDetailFollowsTheTextAfterABlankLine)
{
    answerWith(IDOK);
    showMessageBox(u"Saved.", u"", 0, 0, 0, u"");
    EXPECT_EQ(asked.text, u"Saved.");
    showMessageBox(u"", u"Only the detail", 0, 0, 0, u"");
    EXPECT_EQ(asked.text, u"Only the detail");
    showMessageBox(u"Not saved.", u"The disk is full.", 0, 0, 0, u"");
    // The blank line appears just when both parts have text; with one part empty, the other stands
    // alone.
    EXPECT_EQ(asked.text, u"Not saved.\r\n\r\nThe disk is full.");
}

TEST_F(MessageBoxTest, EscapeOnYesNoCancelAnswersCancel)
{
    // Escape closes a box with Cancel as IDCANCEL.
    answerWith(IDCANCEL);
    EXPECT_EQ(showMessageBox(u"Save the changes?", u"", 1, 3, kyAnswerCancel, u""), kyAnswerCancel);
    // The question names its default button by command id, not by position: the third button is
    // IDCANCEL.
    EXPECT_EQ(asked.defaultButton, IDCANCEL);
}

TEST_F(MessageBoxTest, AHelpTopicAddsTheHelpButton)
{
    answerWith(IDOK);
    showMessageBox(u"Text", u"", 0, 1, kyAnswerOK, u"layers");
    EXPECT_TRUE(asked.type & MB_HELP);
    // The help button comes after the box's own buttons.
    EXPECT_EQ(asked.buttons.back(), IDHELP);
    showMessageBox(u"Text", u"", 0, 1, kyAnswerOK, u"");
    EXPECT_FALSE(asked.type & MB_HELP);
}

TEST(BeepWarning, SoundsTheWarningBeep)
{
    // The record of beeps outlasts a test, so it is emptied before the one beep that is checked.
    detail::forgetBeeps();
    beepWarning();
    EXPECT_EQ(detail::beepsSoFar(), std::vector<UINT>{MB_ICONWARNING});
}

TEST(WaitCursor, NestedGuardsRestoreTheFirstCursorLast)
{
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    // With equal handles the checks below would pass without any cursor having changed.
    ASSERT_NE(arrow, wait);
    SetCursor(arrow);
    {
        kyWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            kyWaitCursor inner;
            EXPECT_EQ(GetCursor(), wait);
        }
        // The inner guard puts back what it found, which was already the wait cursor; the arrow
        // returns when the outer one ends.
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
