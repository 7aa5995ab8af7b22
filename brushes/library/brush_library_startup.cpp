/*
 * Connects the brush library to its preset file at start-up and shutdown. Loading fills the
 * library from the file or the built-in sets, the menu and announcement steps then work on that
 * library, and saving writes it back. No state is kept between calls, so both ends must be given
 * the same folder to meet at the same file.
 */
#include "brushes/library/brush_library_startup.h"

#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset_io.h"
#include "services/preferences/preference_reset_handler.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

using kyString::IString;

namespace {

constexpr int kBrushLibraryResetKind = 16;

bool fileExists(const IString& path)
{
    struct stat status;
    return ::stat(path.asUTF8(), &status) == 0;
}

// Renames the file to a fresh name beside it; the name is reserved first,
// so no other file is ever replaced.
void keepUnreadableFile(const kyOS::Filename& file)
{
    std::string kept =
        std::string(file.directory().asUTF8()) + "/" + file.baseName().asUTF8() + "-unreadable-XXXXXX.xml";
    // The 4 is the length of ".xml"; mkstemps fills in the six X characters before it, directly in
    // kept.
    const int fd = ::mkstemps(&kept[0], 4);
    if (fd < 0)
        return;
    ::close(fd);
    // The rename replaces the empty placeholder in one step. If it fails, the placeholder goes and
    // the unreadable file stays where it was.
    if (std::rename(file.path().asUTF8(), kept.c_str()) != 0)
        ::unlink(kept.c_str());
}

}  // namespace

void loadBrushLibrary(ZnBrushLibrary& library, const IString& applicationFolder)
{
    ZnBrushPresetIO io(false);
    io.setApplicationFolder(kyOS::Filename(applicationFolder));
    const bool read = io.readLibrary(library);
    const bool exists = fileExists(io.fileName().path());
    if (exists && !read)
        keepUnreadableFile(io.fileName());
    // exists was taken before any rename, so for a file just moved aside the quick group count
    // alone decides.
    if (!exists || library.quickGroupCount() == 0) {
        library.buildDefaultGroups();
        library.buildDefaultQuickGroup();
    } else {
        library.addMarloGroupIfMissing();
    }
}

void registerBrushMarkingMenuItems(ZnBrushLibrary& library) { library.registerMarkingMenuItems(); }

void announceBrushLibraryChanges(const ZnBrushLibrary& library)
{
    if (library.isModified())
        kyPreferenceResetEventHandler::notifyAll(kBrushLibraryResetKind);
}

bool saveBrushLibrary(const ZnBrushLibrary& library, const IString& applicationFolder)
{
    ZnBrushPresetIO io(false);
    return io.setApplicationFolder(kyOS::Filename(applicationFolder)) && io.writeLibrary(library);
}
