#pragma once
// Whether a file would open, found out before the open document is given up
// for it: a refused or cancelled read then leaves the document, its
// pixels, undo history, title and modified state as they were.
#include "foundation/strings/istring.h"

#include <string>

namespace main_window_flow {

enum class TrialRead { opens, refused, cancelled };

// The file's description, the size the paint core takes, and then the file
// read whole into a stack of its own (on the worker, with the progress
// window of any open) and let go again. A pen file is read whole for its
// description already: that is all it needs. A refusal's reason, in the
// reader's words, goes to `reason`.
TrialRead readOnTrial(const kyString::IString& path, bool isPenFile, std::string& reason);

}  // namespace main_window_flow
