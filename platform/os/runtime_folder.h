#pragma once
// The private folder for locks and sockets: QM_RUNTIME_DIR, else
// $XDG_RUNTIME_DIR/quillmarch, else quillmarch-<uid> under the temporary
// folder. Another user could plant a socket or take a lock in a folder it
// owns or can write, so such a folder is refused, never used.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace w32 {
namespace runtime {

// The folder, created 0700 when missing; empty when the existing one is not
// a plain folder of ours with mode 0700.
std::string runtimeFolder();

// Whether a folder with these attributes may hold our locks and sockets:
// a real folder (not a link), owned by uid, no access for group or others.
bool isPrivateFolder(const struct stat& info, uid_t uid);

}  // namespace runtime
}  // namespace w32
