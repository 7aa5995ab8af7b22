#include "services/shell/message_box.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/dialogs/dialogs.h"
#include "platform/w32/dialogs/message_box.h"
#include "platform/w32/core/message_beep.h"
#include "services/shell/help.h"

namespace {

const char16_t* const kCaption = u"Varnholt Quillmarch Brisk";
// Modality flags the toolkit layer does not name; every box of ours is
// modal to the whole task and stays on top.
constexpr w32::UINT kTaskModal = 0x00002000;
constexpr w32::UINT kTopmost = 0x00040000;

// The callback gets no context of ours, so the topic of the latest box
// with Help waits here.
kyString::IString& helpTopicOfLastBox()
{
    static kyString::IString topic;
    return topic;
}

void showHelpOfLastBox(w32::HELPINFO*) { kyHelp::instance()->showTopic(helpTopicOfLastBox()); }

w32::UINT iconStyle(int icon)
{
    switch (icon) {
    case 1:
        return w32::MB_ICONWARNING;
    case 2:
        return w32::MB_ICONERROR;
    default:
        return w32::MB_ICONINFORMATION;
    }
}

w32::UINT buttonStyle(int buttons, int defaultAnswer)
{
    switch (buttons) {
    case 1:
        return w32::MB_OKCANCEL | (defaultAnswer == kyAnswerCancel ? w32::MB_DEFBUTTON2 : 0);
    case 2:
        return w32::MB_YESNO | (defaultAnswer == kyAnswerNo ? w32::MB_DEFBUTTON2 : 0);
    case 3:
        return w32::MB_YESNOCANCEL | (defaultAnswer == kyAnswerCancel ? w32::MB_DEFBUTTON3
                                      : defaultAnswer == kyAnswerNo   ? w32::MB_DEFBUTTON2
                                                                      : 0);
    case 4:
        return w32::MB_CANCELTRYCONTINUE | (defaultAnswer == kyAnswerContinue   ? w32::MB_DEFBUTTON3
                                            : defaultAnswer == kyAnswerTryAgain ? w32::MB_DEFBUTTON2
                                                                                : 0);
    case 5:
        return w32::MB_RETRYCANCEL | (defaultAnswer == kyAnswerCancel ? w32::MB_DEFBUTTON2 : 0);
    default:
        return w32::MB_OK;
    }
}

int answerOf(int command, int defaultAnswer)
{
    switch (command) {
    case w32::IDOK:
        return kyAnswerOK;
    case w32::IDCANCEL:
        return kyAnswerCancel;
    case w32::IDYES:
        return kyAnswerYes;
    case w32::IDNO:
        return kyAnswerNo;
    case w32::IDRETRY:
        return kyAnswerRetry;
    case w32::IDCONTINUE:
        return kyAnswerContinue;
    case w32::IDTRYAGAIN:
        return kyAnswerTryAgain;
    default:
        return defaultAnswer;
    }
}

}  // namespace

w32::UINT messageBoxStyle(int icon, int buttons, int defaultAnswer)
{
    return iconStyle(icon) | buttonStyle(buttons, defaultAnswer);
}

int showMessageBox(const kyString::IString& text, const kyString::IString& detail, int icon, int buttons,
                   int defaultAnswer, const kyString::IString& helpTopic)
{
    kyString::IString message(text);
    if (!detail.isEmpty()) {
        if (message.isEmpty()) {
            message = detail;
        } else {
            message.append(u"\r\n\r\n");
            message.append(detail);
        }
    }

    w32::MSGBOXPARAMSW params{};
    params.cbSize = sizeof params;
    params.lpszText = message.c_str();
    params.lpszCaption = kCaption;
    params.dwStyle = messageBoxStyle(icon, buttons, defaultAnswer) | kTaskModal | kTopmost;
    if (!helpTopic.isEmpty()) {
        helpTopicOfLastBox() = helpTopic;
        params.dwStyle |= w32::MB_HELP;
        params.lpfnMsgBoxCallback = showHelpOfLastBox;
    }
    return answerOf(w32::MessageBoxIndirectW(&params), defaultAnswer);
}

void beepWarning() { w32::MessageBeep(w32::MB_ICONWARNING); }
