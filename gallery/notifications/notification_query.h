#pragma once
// The announcements feed's address: the production endpoint, or the beta
// or alpha one when QMP_NOTIFICATION_BETA_SERVER or
// QMP_NOTIFICATION_ALPHA_SERVER is set (beta first), with the product code,
// the user's language and the XML format.
#include "foundation/strings/istring.h"

// The hosts of the three endpoints, the user preferences "Notification
// Production Host", "Notification Beta Host" and "Notification Alpha Host".
// A host is a name (asked over plain HTTP) or a whole "http://" or
// "https://" origin. No service is configured by default: an empty host
// asks nothing. QMP_NOTIFICATION_HOST, when set, stands for all three
// (tests point the program at a loopback server with it).
struct ZnNotificationHosts {
    kyString::IString* notificationProductionHost;
    kyString::IString* notificationBetaHost;
    kyString::IString* notificationAlphaHost;
};
ZnNotificationHosts notificationHosts();

// Empty when the chosen endpoint has no host.
kyString::IString buildNotificationQuery();

class ZnLocaleLanguageManager {
public:
    virtual ~ZnLocaleLanguageManager() = default;
    // Such as "en-US".
    virtual kyString::IString languageId() = 0;
};

class ZnWinLocaleLanguageManager : public ZnLocaleLanguageManager {
public:
    static ZnWinLocaleLanguageManager& instance();
    // The locale manager's current locale; "en-US" without one.
    kyString::IString languageId() override;
};
