#pragma once
// The program's one message box, the warning beep and the wait-cursor
// guard. Answers are the program's own codes, not the toolkit's ids.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"

// Answers of showMessageBox.
enum kyMessageBoxAnswer {
    kyAnswerOK = 0,
    kyAnswerCancel = 1,
    kyAnswerYes = 2,
    kyAnswerNo = 3,
    kyAnswerRetry = 4,
    kyAnswerContinue = 5,
    kyAnswerTryAgain = 6
};

// Icons: 1 warning, 2 error, anything else information.
// Button sets: 0 OK, 1 OK/Cancel, 2 Yes/No, 3 Yes/No/Cancel,
// 4 Cancel/Try again/Continue, 5 Retry/Cancel; any other is OK.
// The default answer picks the default button; it is also the answer when
// the box cannot be shown. A help topic adds a Help button that shows help.
int showMessageBox(const kyString::IString& text, const kyString::IString& detail, int icon, int buttons,
                   int defaultAnswer, const kyString::IString& helpTopic);

// The toolkit style showMessageBox asks for, without the fixed flags.
w32::UINT messageBoxStyle(int icon, int buttons, int defaultAnswer);

void beepWarning();
