#include "gallery/notifications/notification_query.h"

#include "services/resources/locale_manager.h"

#include <cstdlib>

namespace {

bool isSet(const char* variable) { return std::getenv(variable) != nullptr; }

kyString::IString origin(const kyString::IString& host)
{
    const char* override = std::getenv("QMP_NOTIFICATION_HOST");
    kyString::IString chosen = override ? kyString::IString(override, kyString::UTF8Encoding) : host;
    if (chosen.find(u"http://") == 0 || chosen.find(u"https://") == 0)
        return chosen;
    chosen.prepend(u"http://");
    return chosen;
}

}  // namespace

ZnNotificationHosts& notificationHosts()
{
    static ZnNotificationHosts hosts{u"notifications.quillmarch.invalid", u"notifications-beta.quillmarch.invalid",
                                     u"notifications-alpha.quillmarch.invalid"};
    return hosts;
}

kyString::IString buildNotificationQuery()
{
    const ZnNotificationHosts& hosts = notificationHosts();
    kyString::IString url;
    if (isSet("QMP_NOTIFICATION_BETA_SERVER")) {
        url = origin(hosts.notificationBetaHost);
        url.append(u"/api/?op=GetNotifications");
    } else if (isSet("QMP_NOTIFICATION_ALPHA_SERVER")) {
        url = origin(hosts.notificationAlphaHost);
        url.append(u"/api/?op=GetNotifications");
    } else {
        url = origin(hosts.notificationProductionHost);
        url.append(u"/api/v2/?op=GetNotifications");
    }
    url.append(u"&app_id=QUILLMARCH_RV_WIN&language_id=");
    url.append(ZnWinLocaleLanguageManager::instance().languageId());
    url.append(u"&format=xml");
    return url;
}

ZnWinLocaleLanguageManager& ZnWinLocaleLanguageManager::instance()
{
    static ZnWinLocaleLanguageManager* manager = new ZnWinLocaleLanguageManager;
    return *manager;
}

kyString::IString ZnWinLocaleLanguageManager::languageId()
{
    kyLocaleManager* locales = kyLocaleManager::instance();
    const kyString::IString name = locales ? locales->currentLocaleName() : kyString::IString();
    return name.isEmpty() ? kyString::IString(u"en-US") : name;
}
