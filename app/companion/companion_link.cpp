#include "app/companion/companion_link.h"

#include "foundation/core/program_clock.h"
#include "foundation/files/module_paths.h"
#include "foundation/files/process_manager.h"
#include "platform/os/registry.h"
#include "platform/os/runtime_folder.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <random>

namespace {

const char16_t kCopyMarker[] = u".aicd_dcia.";
const char16_t kUntitledBase[] = u"_";
const char16_t kCopyExtension[] = u".tiff";
const char16_t kProgram[] = u"QuillmarchDraftwell";
const char16_t kRegistryKey[] = u"SOFTWARE\\Varnholt\\QuillmarchDraftwell\\";
const char16_t kVersionSuffix[] = u"\\QuillmarchDraftwell-1:409";
const char16_t kInstallValue[] = u"Installation Location";
const int kMostVersionKeys = 1000;
const std::int64_t kStartPauseMilliseconds = 5000;

kyString::IString utf16(const std::string& text) { return kyString::IString(text.c_str(), kyString::UTF8Encoding); }

bool isFile(const kyString::IString& path)
{
    struct stat info;
    return ::stat(path.asUTF8(), &info) == 0 && S_ISREG(info.st_mode);
}

kyString::IString joined(const kyString::IString& folder, const char16_t* name)
{
    kyString::IString path = folder;
    if (!path.isEmpty() && path[path.length() - 1] != u'/')
        path += u"/";
    path += name;
    return path;
}

kyString::IString programIn(const kyString::IString& folder) { return joined(joined(folder, u"bin"), kProgram); }

// The name of the file without its folder and extension.
kyString::IString baseNameOf(const kyString::IString& path)
{
    std::string text = path.asUTF8();
    std::size_t slash = text.find_last_of('/');
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return utf16(name);
}

// A random version-4 identifier as four 32-bit words.
std::string newIdentifier()
{
    std::random_device source;
    std::uint32_t words[4];
    for (std::uint32_t& word : words)
        word = static_cast<std::uint32_t>(source());
    words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;
    words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;
    char text[40];
    std::snprintf(text, sizeof text, "%08" PRIx32 "-%08" PRIx32 "-%08" PRIx32 "-%08" PRIx32, words[0], words[1],
                  words[2], words[3]);
    return text;
}

w32::HKEY openMachineKey(const kyString::IString& path)
{
    w32::HKEY key = nullptr;
    if (w32::RegOpenKeyExW(w32::HKEY_LOCAL_MACHINE, path.c_str(), 0, w32::KEY_ENUMERATE_SUB_KEYS | w32::KEY_QUERY_VALUE,
                           &key) != 0)
        return nullptr;
    return key;
}

std::vector<kyString::IString> subkeyNames(w32::HKEY key)
{
    std::vector<kyString::IString> names;
    for (int index = 0; index < kMostVersionKeys; ++index) {
        char16_t name[256];
        w32::DWORD length = 256;
        if (w32::RegEnumKeyExW(key, w32::DWORD(index), name, &length, nullptr, nullptr, nullptr, nullptr) != 0)
            break;
        names.emplace_back(name, unsigned(length));
    }
    return names;
}

kyString::IString installFolder(const kyString::IString& version)
{
    kyString::IString path(kRegistryKey);
    path += version;
    path += kVersionSuffix;
    w32::HKEY key = openMachineKey(path);
    if (!key)
        return kyString::IString();
    char16_t text[513] = {};
    w32::DWORD size = 1024;
    w32::DWORD type = 0;
    bool read =
        w32::RegQueryValueExW(key, kInstallValue, nullptr, &type, reinterpret_cast<w32::BYTE*>(text), &size) == 0;
    w32::RegCloseKey(key);
    return read ? kyString::IString(text) : kyString::IString();
}

}  // namespace

ZnCompanionLink& ZnCompanionLink::instance()
{
    static ZnCompanionLink link;
    return link;
}

kyString::IString ZnCompanionLink::temporaryFolder()
{
    if (!m_folder.isEmpty())
        return m_folder;
    // A folder of our own in the private runtime folder: a fixed name in
    // the shared temporary folder could be taken over by another user.
    std::string runtime = w32::runtime::runtimeFolder();
    if (runtime.empty())
        return kyString::IString();
    std::string pattern = runtime + "/companion.XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        return kyString::IString();
    m_folder = utf16(pattern);
    return m_folder;
}

kyString::IString ZnCompanionLink::makeTemporaryCopyPath(const kyString::IString& documentPath)
{
    kyString::IString path = joined(temporaryFolder(), u"");
    path += utf16(newIdentifier());
    path += kCopyMarker;
    path += documentPath.isEmpty() ? kyString::IString(kUntitledBase) : baseNameOf(documentPath);
    path += kCopyExtension;
    return path;
}

bool ZnCompanionLink::removeTemporaryCopies()
{
    if (m_folder.isEmpty())
        return false;
    static bool failed;
    failed = false;
    // Depth first, links removed as links: nothing outside the folder goes.
    int walked = ::nftw(
        m_folder.asUTF8(),
        [](const char* path, const struct stat*, int, struct FTW*) {
            if (::remove(path) != 0)
                failed = true;
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
    m_folder = kyString::IString();
    return walked == 0 && !failed;
}

bool ZnCompanionLink::findCompanion(kyString::IString& path)
{
    kyString::IString beside = programIn(kyOS::ModulePaths::instance().moduleParentDirectory());
    if (isFile(beside)) {
        path = beside;
        return true;
    }
    w32::HKEY key = openMachineKey(kRegistryKey);
    if (!key)
        return false;
    kyString::IString version = newestCompanionVersion(subkeyNames(key));
    w32::RegCloseKey(key);
    if (version.isEmpty())
        return false;
    kyString::IString folder = installFolder(version);
    if (folder.isEmpty())
        return false;
    kyString::IString installed = programIn(folder);
    if (!isFile(installed))
        return false;
    path = installed;
    return true;
}

kyString::IString ZnCompanionLink::companionPath()
{
    kyString::IString path;
    return findCompanion(path) ? path : kyString::IString();
}

bool ZnCompanionLink::isCompanionInstalled() { return !companionPath().isEmpty(); }

int ZnCompanionLink::launch(const kyString::IString& filePath)
{
    kyString::IString program;
    if (!findCompanion(program))
        return -1;
    std::vector<kyString::IString> arguments{program};
    if (!filePath.isEmpty())
        arguments.push_back(filePath);
    arguments.push_back(u"-host");
    arguments.push_back(u"QuillmarchPlenum");
    int result = runProcess(arguments, true);
    // The companion takes a while to come up; nothing to wait for when it
    // did not start.
    if (result == 0)
        kyOS::clockSleepUntil(kyOS::clockDeadlineAfter(kStartPauseMilliseconds));
    return result;
}

int ZnCompanionLink::runProcess(const std::vector<kyString::IString>& arguments, bool detached)
{
    kyOS::ProcessManager::Arguments list;
    for (const kyString::IString& argument : arguments)
        list.pushBack(argument);
    kyOS::ProcessManager& processes = kyOS::ProcessManager::instance();
    if (detached)
        return processes.start(list, kyOS::Filename()).code() == 0 ? 0 : -1;
    kyOS::ProcessManager::RunResult result = processes.runInJob(list, kyOS::Filename());
    return result.error.code() == 0 ? result.exitCode : -1;
}

kyString::IString newestCompanionVersion(const std::vector<kyString::IString>& names)
{
    const kyString::IString* chosen = nullptr;
    double newest = 0.0;
    for (const kyString::IString& name : names) {
        std::string text = name.asUTF8();
        char* end = nullptr;
        double number = std::strtod(text.c_str(), &end);
        if (end == text.c_str())
            number = 0.0;
        if (number > 4.0 - 1e-8 && number < 100.0 && (!chosen || number > newest)) {
            chosen = &name;
            newest = number;
        }
    }
    return chosen ? *chosen : kyString::IString();
}
