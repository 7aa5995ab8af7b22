#pragma once
// What the window controller's flows share: the tools' commit, texts through
// the translation tables, the messages of failed reads and writes, and the
// outside services the program installs.
#include "foundation/strings/istring.h"

#include <string>

class ZnCloudFilePort;
class ZnImageDialogs;
class ZnSketchWindowController;

namespace main_window_flow {

// showMessageBox's icons and button sets.
constexpr int kIconWarning = 1;
constexpr int kIconInformation = 0;
constexpr int kButtonsOK = 0;
constexpr int kButtonsOKCancel = 1;

// Commits what a tool still holds, when the tools exist.
void finishPendingToolOperations();
kyString::IString localized(const char16_t* text);
// The product's name in messages.
kyString::IString productName();

// The file's description can be read and the paint core takes its size;
// when not, the reason goes to `reason` (when given).
bool fileIsOpenable(const kyString::IString& path, std::string* reason = nullptr);
// A reader's or writer's reason as a message box's detail, a sentence; the
// general explanation (translated) when there is no reason.
kyString::IString failureDetail(std::string reason, const char16_t* general);
// "Couldn't open the file ..." over the path, with the reader's reason as
// the detail (the general explanation when there is none).
void showOpenError(ZnSketchWindowController& controller, const kyString::IString& path, const std::string& reason);

// After a save: nothing more for a save cancelled in the progress window
// (false: nothing was written); the message (interactive only) for a
// failure, naming the document's save error when it has one; the
// remembering for a success.
bool settleWrite(ZnSketchWindowController& controller, bool saved, const kyString::IString& path, bool interactive,
                 const char16_t* failureText, bool remember, bool keepTitle);

// The stack's composed picture at thumbnail size, written as PNG.
bool writeThumbnail(int stack, const kyString::IString& path);

ZnCloudFilePort* cloudFilePort();
ZnImageDialogs* imageDialogs();

}  // namespace main_window_flow
