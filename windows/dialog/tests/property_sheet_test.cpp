/*
 * Runs property sheets that press their own buttons, so that no user is needed, and checks the
 * answer of run. TwoPageSheet posts the presses while a page is being initialised, and its
 * counters show which callbacks followed.
 */
#include "windows/dialog/property_sheet.h"
#include "dialog_fixture.h"
#include "platform/w32/w32.h"

using namespace w32;

namespace {

class TwoPageSheet : public ZnWin32PropertySheet {
public:
    int pageCount() override { return 2; }
    kyString::IString caption() override { return u"Preferences"; }
    const char16_t* pageTemplate(int index) override { return MAKEINTRESOURCEW(310 + index); }
    int onInitPage(HWND page) override
    {
        if (pressCancelTimes > 0) {
            // Posted rather than sent, so the presses are handled after this initialisation has
            // returned.
            for (int i = 0; i < pressCancelTimes; ++i)
                PostMessageW(GetParent(page), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        } else {
            PostMessageW(GetParent(page), PSM_PRESSBUTTON, PSBTN_OK, 0);
        }
        return 1;
    }
    int onQueryCancel(HWND) override
    {
        ++queries;
        // Nonzero keeps the sheet open. With refusals at 1 the first query answers 1 and the
        // second 0; further queries keep answering 0.
        return refusals-- > 0 ? 1 : 0;
    }
    int onApply(HWND) override
    {
        ++applies;
        return PSNRET_NOERROR;
    }
    int pressCancelTimes = 1;
    int refusals = 0;
    int queries = 0;
    int applies = 0;
};

TEST_F(DialogTest, ACancelledSheetAnswersTwoUnlessAPageKeepsItOpen)
{
    TwoPageSheet sheet;
    sheet.pressCancelTimes = 2;
    sheet.refusals = 1;
    EXPECT_EQ(sheet.run(nullptr), 2);
    EXPECT_EQ(sheet.queries, 2);  // the first cancel was refused, the sheet stayed

    TwoPageSheet accepted;
    accepted.pressCancelTimes = 0;
    EXPECT_EQ(accepted.run(nullptr), 1);
    EXPECT_EQ(accepted.applies, 1);
}

class EmptySheet : public TwoPageSheet {
public:
    int pageCount() override { return 0; }
};

TEST_F(DialogTest, ASheetWithoutPagesDoesNotRun)
{
    EmptySheet sheet;
    EXPECT_EQ(sheet.run(nullptr), -1);
    // Template 310 is the first page's and must load, while an unknown id gives null.
    EXPECT_EQ(loadDialogTemplateCopy(MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_NE(loadDialogTemplateCopy(MAKEINTRESOURCEW(310)), nullptr);
}

}  // namespace
