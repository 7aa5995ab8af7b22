#pragma once
// The one way the document writers save: the file is written under a fresh
// temporary name in the target's folder, flushed to the disk and renamed
// over the target only when the writer reports complete success, so a
// failed, cancelled or killed save leaves the old file as it was. What a
// killed save left behind goes at the next save of the same file
// (foundation/files/safe_save.h has the details).
#include <functional>
#include <string>

// write receives the temporary path (UTF-8) and answers whether the file
// there is complete. The new file takes the old file's permission bits, or
// the umask's for a new file; an image that Gdiplus::Image::Save writes to
// the temporary path goes into that same temporary file. False when the
// writer failed, the temporary file could not be made or flushed or the
// rename failed; the temporary file is then removed.
bool saveReplacing(const std::string& target, const std::function<bool(const std::string& temporaryPath)>& write);
