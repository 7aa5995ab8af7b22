#include "services/recording/action_recording_io.h"

#include "fileformats/zip/zip_file.h"
#include "foundation/files/directory_iterator.h"
#include "foundation/files/filename.h"
#include "foundation/files/temp_files.h"
#include "foundation/xml/xml_value_text.h"
#include "services/action_manager.h"
#include "services/recording/action_xml_data_file.h"

#include <ftw.h>
#include <cstdlib>
#include <memory>
#include <string>

using kyString::IString;

namespace {

IString extensionOf(const IString& path)
{
    const unsigned dot = path.rfind(u'.');
    const unsigned slash = path.rfind(u'/');
    if (dot == IString::npos || (slash != IString::npos && dot < slash))
        return IString();
    return path.substring(dot + 1);
}

// A private folder (0700, made atomically) for one zip save or load,
// removed with its contents when the scope ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = std::string(kyOS::tempDirectory().path().asUTF8()) + "/OQTMPXXXXXX";
        if (::mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        if (!m_path.empty())
            ::nftw(
                m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
                FTW_DEPTH | FTW_PHYS);
    }
    bool exists() const { return !m_path.empty(); }
    IString file(const char16_t* name) const
    {
        return kyOS::joinPath(IString(m_path.c_str(), kyString::UTF8Encoding), IString(name));
    }
    IString path() const { return IString(m_path.c_str(), kyString::UTF8Encoding); }

private:
    std::string m_path;
};

}  // namespace

kyActionRecordingIO& kyActionRecordingIO::instance()
{
    static kyActionRecordingIO io;
    return io;
}

bool kyActionRecordingIO::saveRecording(const IString& path)
{
    const IString extension = extensionOf(path);
    if (kyXML::equalsNoCase(extension, u"xml"))
        return saveRecordingXml(path);
    if (kyXML::equalsNoCase(extension, u"zip"))
        return saveRecordingZip(path);
    return false;
}

bool kyActionRecordingIO::loadRecording(const IString& path)
{
    const IString extension = extensionOf(path);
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
    std::unique_ptr<kyZIPFile> zip(kyZIPFile::create(path));
    if (!zip || !zip->create())
        return false;
    bool added = true;
    for (kyOS::DirectoryIterator entry(folder.path()); added && entry.hasEntries(); entry.next())
        if (!entry.isDirectory())
            added = zip->addFile(entry.path());
    return zip->close() && added;
}

bool kyActionRecordingIO::loadRecordingZip(const IString& path)
{
    ScratchFolder folder;
    if (!folder.exists())
        return false;
    std::unique_ptr<kyZIPFile> zip(kyZIPFile::create(path));
    if (!zip || !zip->extractAll(folder.path()))
        return false;
    return loadRecordingXml(folder.file(u"recording.xml"));
}
