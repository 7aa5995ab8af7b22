#include "services/recording/action_recording_io.h"

#include "fileformats/zip/zip_file.h"
#include "foundation/files/directory_iterator.h"
#include "foundation/files/file.h"
#include "foundation/files/filename.h"
#include "foundation/files/safe_save.h"
#include "foundation/xml/xml_value_text.h"
#include "services/actions/action_manager.h"
#include "services/recording/action_xml_data_file.h"

#include <cstdint>
#include <memory>

using kyString::IString;

namespace {

// A private folder (mkdtemp: 0700, made atomically) in the temporary folder
// for one zip save or load, removed with its contents when the scope ends.
class ScratchFolder {
public:
    // A name without a folder of its own puts the new folder in the
    // temporary folder.
    ScratchFolder() : m_folder(IString(u"recording")) { m_made = m_folder.makeTemporaryDirectory().code() == 0; }
    ~ScratchFolder()
    {
        if (m_made)
            m_folder.remove(0);
    }
    bool exists() const { return m_made; }
    IString path() { return m_folder.path(); }
    IString file(const char16_t* name) { return kyOS::joinPath(path(), IString(name)); }

private:
    kyOS::File m_folder;
    bool m_made = false;
};

}  // namespace

kyActionRecordingIO& kyActionRecordingIO::instance()
{
    static kyActionRecordingIO io;
    return io;
}

bool kyActionRecordingIO::saveRecording(const IString& path)
{
    const IString extension = kyOS::Filename(path).extension();
    if (kyXML::equalsNoCase(extension, u"xml"))
        return saveRecordingXml(path);
    if (kyXML::equalsNoCase(extension, u"zip"))
        return saveRecordingZip(path);
    return false;
}

bool kyActionRecordingIO::loadRecording(const IString& path)
{
    const IString extension = kyOS::Filename(path).extension();
    if (kyXML::equalsNoCase(extension, u"xml"))
        return loadRecordingXml(path);
    if (kyXML::equalsNoCase(extension, u"zip"))
        return loadRecordingZip(path);
    return false;
}

bool kyActionRecordingIO::saveRecordingXml(const IString& path)
{
    kyActionManager& manager = kyActionManager::instance();
    kyActionXMLDataFile file(path);
    file.length = manager.recordingLength();
    return file.write(manager.recordingList());
}

bool kyActionRecordingIO::loadRecordingXml(const IString& path)
{
    m_lastError = IString();
    kyActionXMLDataFile file(path);
    if (!file.read()) {
        m_lastError = file.errorText;
        return false;  // the file deletes what it read
    }
    kyActionManager& manager = kyActionManager::instance();
    // Refused while a recording plays: the player walks the current list.
    if (!manager.beginLoadedRecording())
        return false;
    manager.appendRecording(file.takeActions());
    manager.setRecordingLength(file.length);
    manager.endLoadedRecording();
    return true;
}

bool kyActionRecordingIO::saveRecordingZip(const IString& path)
{
    ScratchFolder folder;
    if (!folder.exists())
        return false;
    if (!saveRecordingXml(folder.file(u"recording.xml")))
        return false;
    // Like every other save: the archive is written beside the old file and
    // takes its place only when complete.
    return kyOS::saveReplacing(path.asUTF8(), [&](const std::string& temporary) {
        std::unique_ptr<kyZIPFile> zip(kyZIPFile::create(IString(temporary.c_str(), kyString::UTF8Encoding)));
        if (!zip || !zip->create())
            return false;
        bool added = true;
        for (kyOS::DirectoryIterator entry(folder.path()); added && entry.hasEntries(); entry.next())
            if (!entry.isDirectory())
                added = zip->addFile(entry.path());
        return zip->close() && added;
    });
}

namespace {

// A recording's archive holds its XML and one picture per recorded image:
// an archive declaring far more items or bytes than a long session makes is
// no recording, and is refused before anything is extracted.
kyZipLimits recordingLimits()
{
    kyZipLimits limits;
    limits.maxTotalBytes = std::uint64_t(1) << 30;
    limits.maxItems = kyActionRecordingIO::kRecordingArchiveMaxItems;
    return limits;
}

}  // namespace

bool kyActionRecordingIO::loadRecordingZip(const IString& path)
{
    m_lastError = IString();
    ScratchFolder folder;
    if (!folder.exists())
        return false;
    std::unique_ptr<kyZIPFile> zip(kyZIPFile::create(path));
    if (!zip)
        return false;
    zip->setLimits(recordingLimits());
    if (!zip->extractAll(folder.path())) {
        m_lastError = IString(zip->lastError().c_str(), kyString::UTF8Encoding);
        return false;
    }
    return loadRecordingXml(folder.file(u"recording.xml"));
}
