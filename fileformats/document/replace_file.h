#pragma once
// The one way the document writers save: the file is written under a fresh
// temporary name in the target's folder and renamed over the target only
// when the writer reports complete success, so a failed or cancelled save
// leaves the old file as it was.
#include <functional>
#include <string>

// write receives the temporary path (UTF-8) and answers whether the file
// there is complete. The new file takes the old file's permission bits, or
// the usual ones for a new file. False when the writer failed, the
// temporary file could not be made or the rename failed; the temporary file
// is then removed.
bool saveReplacing(const std::string& target, const std::function<bool(const std::string& temporaryPath)>& write);
