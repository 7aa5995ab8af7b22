/*
 * Answers what the product is called, which build it is and where its files belong. Names and
 * numbers are fixed strings, the folder questions go to the system through Windows-style calls,
 * and the update notification flags live in the user preferences.
 */
#include "app/services/version_manager.h"

#include "foundation/files/user_folders.h"
#include "platform/w32/core/process.h"
#include "services/preferences/user_preference.h"

namespace {

// Kept from load time, as the build's own stamp.
const kyString::IString kBuildTimeStamp(u"201403160851");
// Lookup keys of the stored preferences: a changed spelling would register a new preference and
// leave the saved answer unread.
const kyString::IString kAutoUpdateNotification(u"Auto Update Notification");
const kyString::IString kSeenAutoUpdateNotification(u"Seen Auto Update Notification");

}  // namespace

ZnVersionManager* ZnVersionManager::instance()
{
    static ZnWinVersionManager manager;
    return &manager;
}

kyString::IString ZnVersionManager::companyName() const { return u"Varnholt"; }
kyString::IString ZnVersionManager::productName() const { return u"Quillmarch Brisk"; }
kyString::IString ZnVersionManager::version() const { return u"6.2.5"; }
kyString::IString ZnVersionManager::fullVersion() const { return u"6.2.5.0000"; }
kyString::IString ZnVersionManager::buildNumber() const { return u"431150"; }
kyString::IString ZnVersionManager::buildTimeStamp() const { return kBuildTimeStamp; }
kyString::IString ZnVersionManager::buildDate() const { return u"2014 03 16 08 48"; }

// The configuration folder already belongs to the user, so the company and
// product folders collapse into the one program folder.
kyOS::Filename ZnVersionManager::applicationFolder() const
{
    return kyOS::Filename(kyString::IString(u"Quillmarch/6.0"));
}

kyString::IString ZnVersionManager::productRegistryKey() const { return u"SOFTWARE\\Varnholt\\Quillmarch Plenum\\6.0"; }

kyString::IString ZnVersionManager::banner() const
{
    kyString::IString text;
    // The strings from the getters are temporaries that last until the end of this statement, long
    // enough for format to read their c_str pointers.
    text.format(u"\n%S %S %S (Build %S)\n", productName().c_str(), fullVersion().c_str(), buildDate().c_str(),
                buildNumber().c_str());
    return text;
}

bool& ZnVersionManager::autoUpdateNotification()
{
    // The default counts only while the name is not registered; through the reference a caller's
    // assignment changes the preference directly.
    return *kyUserPreferenceBool::registerOrGet(kAutoUpdateNotification, true);
}

bool& ZnVersionManager::seenAutoUpdateNotification()
{
    return *kyUserPreferenceBool::registerOrGet(kSeenAutoUpdateNotification, false);
}

kyString::IString ZnWinVersionManager::installFolder()
{
    char16_t path[4096];
    const w32::DWORD length = w32::GetModuleFileNameW(nullptr, path, 4096);
    // Zero means the call failed, and a length equal to the buffer size means the path was cut
    // off: 4095 characters still fit beside the terminator, 4096 is rejected.
    if (length == 0 || length >= 4096)
        return kyString::IString();
    return kyOS::Filename(kyString::IString(path, length)).directory();
}

kyString::IString ZnWinVersionManager::applicationDataPath(const kyString::IString& relativePath)
{
    char16_t path[kSpecialFolderPathCapacity];
    if (!getSpecialFolderPath(CSIDL_APPDATA, relativePath.c_str(), path, false))
        return kyString::IString();
    return kyString::IString(path);
}
