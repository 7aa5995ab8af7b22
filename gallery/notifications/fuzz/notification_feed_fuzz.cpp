// Fuzz target: a mutated feed body is parsed as the check parses it. An
// announcement's archive address is only ever taken inside a notification
// element, and its page stays inside the announcement's folder.
#include "foundation/strings/cstring.h"
#include "gallery/notifications/notification_check_new_controller.h"
#include "gallery/notifications/notification_locations.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool folderSet = [] {
        setNotificationPreferencesFolder(u"/prefs");
        return true;
    }();
    (void)folderSet;
    ZnNotificationContentHandler handler;
    parseNotificationFeed(kyString::CString(reinterpret_cast<const char*>(data), unsigned(size)), handler);
    const ZnNotificationContent& content = handler.content();
    if (!content.zipUrl.isEmpty() && !handler.inNotification()) {
        std::fprintf(stderr, "feed fuzz: an archive address outside a notification\n");
        std::abort();
    }
    const kyString::IString page = notificationPagePathFor(content.id, content.zipUrl);
    kyString::IString folder = notificationFolderFor(content.id);
    folder.append(u'/');
    if (page.find(folder) != 0 || page.substring(folder.length()).findFirstOf(u"/\\") != kyString::IString::npos) {
        std::fprintf(stderr, "feed fuzz: a page outside its folder\n");
        std::abort();
    }
    return 0;
}
