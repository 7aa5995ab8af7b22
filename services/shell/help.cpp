#include "services/shell/help.h"

#include "foundation/files/filename.h"
#include "platform/os/launcher.h"
#include "platform/w32/core/process.h"
#include "services/resources/locale_manager.h"
#include "services/shell/web.h"
#include "services/shell/windows_version.h"

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

bool pathExists(const kyString::IString& path)
{
    struct stat info;
    return ::stat(path.asUTF8(), &info) == 0;
}

void openInBrowser(const kyString::IString& address)
{
    std::unique_ptr<kyWeb> web(kyWeb::create(address));
    web->openInBrowser();
}

}  // namespace

bool kyHelp::canShowDocument(const kyString::IString&) { return true; }

kyString::IString kyHelp::documentPath(const kyString::IString& name) { return name; }

kyHelp* kyHelp::instance()
{
    static kyWinHelp help;
    return &help;
}

kyString::IString kyWinHelp::helpRoot()
{
    char16_t program[4096] = {};
    const w32::DWORD length = w32::GetModuleFileNameW(nullptr, program, 4096);
    const kyOS::Filename programFile(kyString::IString(program, length));
    return kyOS::joinPath(programFile.directory(), u"Help");
}

kyString::IString kyWinHelp::languageFolder()
{
    kyLocaleManager* locales = kyLocaleManager::instance();
    const unsigned id = locales ? locales->currentLanguage().languageId : kyLocaleManager::systemLanguage().languageId;
    kyString::IString name;
    name.format(u"Help%04X", id & 0xFFFF);
    return kyOS::joinPath(helpRoot(), name);
}

void kyWinHelp::showTopic(const kyString::IString&) { showHelpIndex(); }

void kyWinHelp::showHelpIndex()
{
    kyString::IString folder = languageFolder();
    if (!pathExists(folder))
        folder = kyOS::joinPath(helpRoot(), u"Help");
    openInBrowser(kyOS::joinPath(folder, u"index.html"));
}

kyString::IString kyWinHelp::documentPath(const kyString::IString& name)
{
    kyString::IString file(name);
    file.append(u".pdf");
    const kyString::IString candidate = kyOS::joinPath(languageFolder(), file);
    if (pathExists(candidate))
        return candidate;
    return kyOS::joinPath(helpRoot(), u"Help", file);
}

void kyWinHelp::showDocument(const kyString::IString& name) { openInBrowser(documentPath(name)); }

bool kyWinHelp::canShowDocument(const kyString::IString& name)
{
    if (isWindows8OrLater())
        return true;
    char16_t program[w32::MAX_PATH] = {};
    const kyString::IString path = documentPath(name);
    return reinterpret_cast<std::intptr_t>(w32::FindExecutableW(path.c_str(), nullptr, program)) != w32::SE_ERR_NOASSOC;
}
