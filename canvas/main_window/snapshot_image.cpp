/*
 * Carries a captured memory block to one of two ends: a picture decoded from it, or a copy of its
 * bytes on the clipboard. Both only read the block, which stays with the wrapper until its
 * destructor frees it. The launcher is a separate matter: one pointer shared by the whole program,
 * set from outside and asked on each launch.
 */
#include "canvas/main_window/snapshot_image.h"

#include "fileformats/clipboard/clipboard_image_blocks.h"
#include "platform/w32/core/backend.h"
#include "platform/w32/core/process.h"

#include <cstring>
#include <vector>

namespace {

ZnSnapshotLauncher*& snapshotLauncher()
{
    // Starts null and is not owned: whoever installs a launcher keeps it alive until another, or
    // null, replaces it.
    static ZnSnapshotLauncher* launcher = nullptr;
    return launcher;
}

}  // namespace

ZnWinSketchSnapshotImage::~ZnWinSketchSnapshotImage()
{
    if (m_block)
        w32::GlobalFree(m_block);
}

bool ZnWinSketchSnapshotImage::copyToClipboard()
{
    if (!m_block)
        return false;
    const std::size_t size = w32::GlobalSize(m_block);
    const void* memory = w32::GlobalLock(m_block);
    if (!memory || size == 0) {
        // A lock that succeeded on an empty block still has to be paired with an unlock before
        // leaving.
        if (memory)
            w32::GlobalUnlock(m_block);
        return false;
    }
    std::vector<unsigned char> bytes(size);
    std::memcpy(bytes.data(), memory, size);
    w32::GlobalUnlock(m_block);
    // The clipboard keeps a copy of the bytes; the block is freed with the
    // wrapper as before.
    w32::Backend& backend = w32::activeBackend();
    backend.clearClipboard();
    backend.setClipboard(m_format, std::move(bytes));
    return true;
}

ilImageRef ZnWinSketchSnapshotImage::image()
{
    if (!hasImage())
        return ilImageRef();
    return ilImageRef(ilImageFromDibGlobal(m_block));
}

void setSnapshotLauncher(ZnSnapshotLauncher* launcher) { snapshotLauncher() = launcher; }

bool launchSnapshotProgram()
{
    ZnSnapshotLauncher* launcher = snapshotLauncher();
    return launcher && launcher->launch();
}
