/*
 * Builds the feed request in one string: the server variables pick the endpoint and its path,
 * origin() turns the host into a base address, and the common parameters follow. An empty host
 * leaves the string empty through each step. The hosts are reached through preference pointers at
 * each call, so a changed host counts from the next query on.
 */
#include "gallery/notifications/notification_query.h"

#include "services/preferences/user_preference.h"
#include "services/resources/locale_manager.h"

#include <cstdlib>

namespace {

// Presence alone counts, so a variable set to "" or "0" still selects its server.
bool isSet(const char* variable) { return std::getenv(variable) != nullptr; }

kyString::IString origin(const kyString::IString& host)
{
    const char* override = std::getenv("QMP_NOTIFICATION_HOST");
    kyString::IString chosen = override ? kyString::IString(override, kyString::UTF8Encoding) : host;
    if (chosen.isEmpty() || chosen.find(u"http://") == 0 || chosen.find(u"https://") == 0)
        return chosen;
    chosen.prepend(u"http://");
    return chosen;
}

}  // namespace

ZnNotificationHosts notificationHosts()
{
    return {kyUserPreferenceString::registerOrGet(u"Notification Production Host", kyString::IString()),
            kyUserPreferenceString::registerOrGet(u"Notification Beta Host", kyString::IString()),
            kyUserPreferenceString::registerOrGet(u"Notification Alpha Host", kyString::IString())};
}

kyString::IString buildNotificationQuery()
{
    const ZnNotificationHosts hosts = notificationHosts();
    kyString::IString url;
    if (isSet("QMP_NOTIFICATION_BETA_SERVER")) {
        url = origin(*hosts.notificationBetaHost);
        // A path added to an empty origin would defeat the isEmpty() test below.
        url.append(url.isEmpty() ? u"" : u"/api/?op=GetNotifications");
    } else if (isSet("QMP_NOTIFICATION_ALPHA_SERVER")) {
        url = origin(*hosts.notificationAlphaHost);
        url.append(url.isEmpty() ? u"" : u"/api/?op=GetNotifications");
    } else {
        url = origin(*hosts.notificationProductionHost);
        url.append(url.isEmpty() ? u"" : u"/api/v2/?op=GetNotifications");
    }
    if (url.isEmpty())
        return url;
    url.append(u"&app_id=QUILLMARCH_RV_WIN&language_id=");
    url.append(ZnWinLocaleLanguageManager::instance().languageId());
    url.append(u"&format=xml");
    return url;
}

ZnWinLocaleLanguageManager& ZnWinLocaleLanguageManager::instance()
{
    // Allocated once and never deleted, so it stays usable while other statics are destroyed.
    static ZnWinLocaleLanguageManager* manager = new ZnWinLocaleLanguageManager;
    return *manager;
}

kyString::IString ZnWinLocaleLanguageManager::languageId()
{
    kyLocaleManager* locales = kyLocaleManager::instance();
    const kyString::IString name = locales ? locales->currentLocaleName() : kyString::IString();
    return name.isEmpty() ? kyString::IString(u"en-US") : name;
}
