#pragma once
// The one way the program replaces a file it saves: the new content goes to
// a temporary file in the target's folder, which is flushed to the disk and
// renamed over the target only when it is complete, so a failed, cancelled
// or killed save leaves the old file as it was.
//
// The temporary is named "." + the target's name + ".qmsave-" + six random
// characters. A save that was killed leaves one behind; the next save of the
// same file removes such leftovers: regular files of ours with that name,
// last changed before the new save began and not locked by a save that still
// runs (each save holds a lock on its temporary while it writes).
#include <cstddef>
#include <functional>
#include <string>

namespace kyOS {

// write receives the temporary path (UTF-8) and answers whether the file
// there is complete. The new file takes the old file's permission bits, or
// those of the umask for a new file. False when the writer failed, the
// temporary file could not be made, flushed or renamed; the temporary file
// is then removed.
bool saveReplacing(const std::string& target, const std::function<bool(const std::string& temporaryPath)>& write);

// Writes bytes as the whole content of path. A path that is the temporary
// file of a save in progress in this process is written in place: it is
// that save's one temporary. Any other path is saved with saveReplacing.
bool saveBytesReplacing(const std::string& path, const void* bytes, std::size_t size);

}  // namespace kyOS
