// Brush-set archives: one group of the library exported as a zip archive
// holding the set's preset file and the images of its custom brushes, and
// imported again as new groups of new custom brushes. Archives and preset
// files come from other people, so every name in them is checked before it
// meets the file system, and extraction happens in a private folder.
#include "brushes/library/brush_library.h"

#include "brushes/library/brush_application_services.h"
#include "brushes/library/brush_preset_io.h"
#include "brushes/library/custom_brush_image.h"
#include "brushes/library/private_temp_folder.h"
#include "fileformats/zip/zip_file.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/filename.h"
#include "foundation/files/safe_save.h"

#include <dirent.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using kyString::IString;

namespace {

// A brush set holds a few dozen images: an archive declaring far more items
// or bytes than that is no brush set.
kyZipLimits brushSetLimits()
{
    kyZipLimits limits;
    limits.maxTotalBytes = std::uint64_t(256) << 20;
    limits.maxItems = 1024;
    return limits;
}

IString fromUtf8(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

bool endsWithXml(const std::string& name)
{
    if (name.size() <= 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".xml";
}

// The set file of an extracted archive: "<base>.xml" when there is one,
// else the first XML file of the folder in name order; empty when none.
IString findSetFile(const IString& folder, const IString& baseName)
{
    const IString preferred = kyOS::joinPath(folder, baseName + IString(u".xml"));
    if (isRegularFile(preferred))
        return preferred;
    DIR* listing = ::opendir(folder.asUTF8());
    if (!listing)
        return IString();
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(listing))
        names.push_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const IString path = kyOS::joinPath(folder, fromUtf8(name));
        if (endsWithXml(name) && isRegularFile(path))
            return path;
    }
    return IString();
}

}  // namespace

bool ZnBrushLibrary::exportGroup(int index, const IString& destination)
{
    if (!isValidGroupIndex(index))
        return false;
    ZnSandboxService& sandbox = ZnSandboxService::instance();
    if (!sandbox.isSandboxed())
        return writeGroupArchive(index, destination);
    const IString writable = sandbox.writablePathFor(destination);
    if (!writeGroupArchive(index, writable))
        return false;
    if (writable == destination)
        return true;
    const bool copied = kyOS::copyFile(kyOS::Filename(writable), kyOS::Filename(destination), true).code() == 0;
    if (copied)
        kyOS::deleteFile(kyOS::Filename(writable));
    return copied;
}

bool ZnBrushLibrary::writeGroupArchive(int index, const IString& archivePath)
{
    if (!isValidGroupIndex(index) || archivePath.isEmpty())
        return false;
    ZnPrivateTempFolder scratch;
    if (!scratch.isValid())
        return false;
    const IString xmlPath = kyOS::joinPath(scratch.path(), kyOS::Filename(archivePath).baseName() + IString(u".xml"));
    if (!ZnBrushPresetIO(false).writeGroupFile(*this, index, xmlPath))
        return false;
    // Saved as every other file is: written beside the old one, flushed, and
    // renamed over it only when complete, keeping its permissions.
    return kyOS::saveReplacing(archivePath.asUTF8(), [&](const std::string& temporary) {
        std::unique_ptr<kyZIPFile> archive(kyZIPFile::create(fromUtf8(temporary)));
        if (!archive || !archive->create())
            return false;
        bool ok = archive->addFile(xmlPath);
        const ZnBrushGroup& group = *groupAt(index);
        for (int i = 0; ok && i < group.size(); ++i) {
            // Only plain files of plain names from the texture folders: a
            // crafted name must not pull any other file into the archive.
            const IString image = findCustomBrushImage(group.presetAt(i)->current().customBrushName);
            if (!image.isEmpty())
                ok = archive->addFile(image);
        }
        return archive->close() && ok;
    });
}

bool ZnBrushLibrary::importSet(const IString& path)
{
    const kyOS::Filename file(path);
    const bool isArchive = file.extension().compareNoCase(IString(u"zip")) == 0;
    ZnBrushPresetIO reader(true);
    const int groupsBefore = groupCount();

    std::unique_ptr<ZnPrivateTempFolder> extraction;
    IString imageFolder;
    m_importError.clear();
    if (isArchive) {
        extraction = std::make_unique<ZnPrivateTempFolder>();
        if (!extraction->isValid())
            return false;
        std::unique_ptr<kyZIPFile> archive(kyZIPFile::create(path));
        if (archive)
            archive->setLimits(brushSetLimits());
        if (!archive || !archive->extractAll(extraction->path())) {
            if (archive)
                m_importError = archive->lastError();
            return false;
        }
        reader.readFile(*this, findSetFile(extraction->path(), file.baseName()));
        imageFolder = extraction->path();
    } else {
        reader.readFile(*this, path);
        imageFolder = file.directory();
    }

    bool added = false;
    for (int g = groupsBefore; g < groupCount(); ++g) {
        const ZnBrushGroup& group = *groupAt(g);
        for (int i = 0; i < group.size(); ++i) {
            ZnBrushPreset& preset = *group.presetAt(i);
            kyBrushPresetParameters& current = preset.current();
            if (!current.customBrushName.isEmpty()) {
                // A name that is not one plain file name would reach outside the folder.
                current.customBrushName =
                    isSingleFileName(current.customBrushName)
                        ? importCustomBrushImage(imageFolder, current.customBrushName, current.customBrushType)
                        : IString();
            }
            preset.factory() = current;
            added = true;
        }
    }
    return added;
}

void ZnBrushLibrary::moveLastGroupTo(int index)
{
    if (index < 0 || index >= groupCount() - 1)
        return;
    std::rotate(m_groups.begin() + index, m_groups.end() - 1, m_groups.end());
}

bool ZnBrushLibrary::importSetAfter(const IString& path, int index)
{
    if (!importSet(path))
        return false;
    moveLastGroupTo(index + 1);
    return true;
}

bool ZnBrushLibrary::importSetInto(const IString& path, int index)
{
    if (!importSet(path))
        return false;
    if (!isValidGroupIndex(index))
        return true;
    moveLastGroupTo(index + 1);
    ZnBrushGroup& target = *groupAt(index);
    ZnBrushGroup& imported = *groupAt(index + 1);
    while (!target.isFull() && imported.size() > 0) {
        ZnBrushPresetRef moving = imported.at(0);
        imported.removeAt(0);
        target.append(moving.get());
    }
    if (imported.size() == 0)
        deleteGroup(index + 1);
    return true;
}
