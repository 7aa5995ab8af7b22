/*
 * Answers the crash-report client from the version manager, the locale manager and Windows itself.
 * The class keeps no state, so each call asks again and follows a change of language at once. Text
 * from the managers is converted to UTF-8 on the way out.
 */
#include "app/crash/zn_drx_info.h"

#include "app/services/version_manager.h"
#include "foundation/files/user_folders.h"
#include "platform/w32/core/process.h"
#include "services/resources/locale_manager.h"
#include "services/shell/windows_version.h"

#include <cstdlib>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

}  // namespace

// The whole id is compared, not just its primary language: 1031 gives de_DE, but Austrian German,
// 3079, gives en_US.
const char* reporterLanguageFolder(int languageId)
{
    switch (languageId) {
    case 1028:
        return "zh_TW";
    case 1031:
        return "de_DE";
    case 1036:
        return "fr_FR";
    case 1040:
        return "it_IT";
    case 1041:
        return "ja_JP";
    case 1042:
        return "ko_KR";
    case 2052:
        return "zh_CN";
    case 3082:
        return "es_ES";
    default:
        return "en_US";
    }
}

std::string ZnWinDRXInfo::upiConfigPath() { return programFolder() + "UPI/upiconfig.xml"; }

std::string ZnWinDRXInfo::productName() { return utf8(ZnVersionManager::instance()->productName()); }

// upiConfigPath() and resourcePath() append to this directly and need the closing slash.
std::string ZnWinDRXInfo::programFolder() { return utf8(ZnVersionManager::instance()->installFolder()) + "/"; }

// An empty result means that the folder could not be found.
std::string ZnWinDRXInfo::reportFolder()
{
    char16_t path[kSpecialFolderPathCapacity];
    const kyString::IString folder = ZnVersionManager::instance()->applicationFolder().path();
    if (!getSpecialFolderPath(CSIDL_APPDATA, folder.c_str(), path, true))
        return std::string();
    return utf8(kyString::IString(path));
}

// Only the variable's presence counts, so a value of 0 also stops sending.
bool ZnWinDRXInfo::doNotSend() { return isWindows8OrLater() || std::getenv("QMP_TURN_OFF_DRX") != nullptr; }

std::string ZnWinDRXInfo::buildVersion()
{
    ZnVersionManager* version = ZnVersionManager::instance();
    return utf8(version->buildTimeStamp()) + "-" + utf8(version->buildNumber());
}

std::string ZnWinDRXInfo::registryVersion() { return utf8(ZnVersionManager::instance()->version()); }

std::string ZnWinDRXInfo::settingsRegistryKey() { return "SOFTWARE\\Varnholt\\QuillmarchPlenum\\2011\\DRX\\Settings"; }

std::string ZnWinDRXInfo::resourcePath() { return programFolder() + "DRX/" + reporterLanguageFolder(localeId()) + "/"; }

std::string ZnWinDRXInfo::iconModulePath()
{
    char16_t path[4096];
    const w32::DWORD length = w32::GetModuleFileNameW(nullptr, path, 4096);
    // Zero means failure, and a length equal to the buffer size means the path was cut; both give
    // an empty string rather than a partial path.
    return length && length < 4096 ? utf8(kyString::IString(path, length)) : std::string();
}

int ZnWinDRXInfo::localeId()
{
    kyLocaleManager* locale = kyLocaleManager::instance();
    // The 0 makes resourcePath() choose en_US while no locale manager exists.
    return locale ? static_cast<int>(locale->currentLanguage().languageId) : 0;
}
