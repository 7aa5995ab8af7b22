/*
 * Answers a colour request from the installed answer function if there is one, else from the
 * dialog; without CC_RGBINIT both start from black.
 */
#include "platform/w32/dialogs/choose_color.h"
#include "platform/w32/dialogs/choose_color_box.h"

#include <utility>

namespace w32 {
namespace {

ChooseColorAnswer& answerSlot()
{
    static ChooseColorAnswer answer;
    return answer;
}

}  // namespace

BOOL ChooseColorW(CHOOSECOLORW* choose)
{
    if (!choose || !choose->lpCustColors)
        return FALSE;
    if (!(choose->Flags & CC_RGBINIT))
        choose->rgbResult = 0;
    if (const ChooseColorAnswer& answer = answerSlot())
        return answer(*choose) ? TRUE : FALSE;
    return detail::runColourChooser(*choose) ? TRUE : FALSE;
}

ChooseColorAnswer setChooseColorAnswer(ChooseColorAnswer answer)
{
    // Taken out before the new one goes in, so a test can put the previous answer back.
    ChooseColorAnswer previous = std::move(answerSlot());
    answerSlot() = std::move(answer);
    return previous;
}

}  // namespace w32
