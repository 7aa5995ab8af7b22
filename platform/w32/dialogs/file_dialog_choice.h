#pragma once
// What the open and save dialogs share between the test answerer and the
// dialog the user sees: listing the folder through the chosen filter, and
// checking a typed name against the caller's flags.

#include "platform/w32/dialogs/file_dialogs.h"

#include <string>

namespace w32::detail {

struct FileDialogChoice {
    std::u16string path;
    DWORD filterIndex = 1;
    bool readOnly = false;
};

// Fills the question's folders and files (sorted) from its folder and filter.
void listFileDialogFolder(const OPENFILENAMEW* ofn, FileDialogQuestion* q);
// The path a typed name stands for (in the folder unless whole, with the
// default extension when it has none), and whether it may stand; a refusal
// has been told to the user in a box owned by `owner`.
bool acceptFileDialogName(HWND owner, const OPENFILENAMEW* ofn, FileDialogQuestion* q, const std::u16string& typed,
                          std::u16string* path);
bool isFolder(const std::u16string& path);
// Runs the dialog the user sees; false after Cancel.
bool showFileDialog(const OPENFILENAMEW* ofn, const FileDialogQuestion& start, FileDialogChoice* choice);

}  // namespace w32::detail
