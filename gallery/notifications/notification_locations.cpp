/*
 * Builds the paths where announcements are kept and reads the feed's time text. The paths all go
 * through inFolder, which hands an empty folder on, so one unset preferences folder empties the
 * whole chain. That folder has a mutex because the download thread asks for paths too.
 */
#include "gallery/notifications/notification_locations.h"

#include "foundation/files/filename.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

std::mutex folderLock;
kyString::IString& preferencesFolder()
{
    // Made on first use, so it does not depend on the order in which other statics are set up.
    static kyString::IString folder;
    return folder;
}

// Nothing inside no folder: without a preferences folder nothing is
// written anywhere.
kyString::IString inFolder(const kyString::IString& folder, const kyString::IString& name)
{
    if (folder.isEmpty())
        return folder;
    kyString::IString path = folder;
    path.append(u'/');
    path.append(name);
    return path;
}

kyString::IString decimal(int id)
{
    kyString::IString text;
    text.format(u"%d", id);
    return text;
}

}  // namespace

void setNotificationPreferencesFolder(const kyString::IString& folder)
{
    std::lock_guard<std::mutex> guard(folderLock);
    preferencesFolder() = folder;
}

kyString::IString notificationFolder()
{
    std::lock_guard<std::mutex> guard(folderLock);
    return inFolder(preferencesFolder(), u"Notification");
}

// With /prefs as the preferences folder, 7 gives /prefs/Notification/7.
kyString::IString notificationFolderFor(int id) { return inFolder(notificationFolder(), decimal(id)); }

kyString::IString notificationZipPathFor(int id)
{
    kyString::IString name(u"_");
    name.append(decimal(id));
    return inFolder(notificationFolder(), name);
}

kyString::IString notificationPagePathFor(int id, const kyString::IString& zipUrl)
{
    // For example, pack/news.v2.zip is cut to news.v2.zip, then to news, and the page is
    // news.html.
    const unsigned slash = zipUrl.findLastOf(u"/\\");
    kyString::IString page = slash == kyString::IString::npos ? zipUrl : zipUrl.substring(slash + 1);
    const unsigned dot = page.find(u'.');
    if (dot != kyString::IString::npos)
        page = page.substring(0, dot);
    page.append(u".html");
    return inFolder(notificationFolderFor(id), page);
}

kyDate parseNotificationTime(const kyString::IString& text)
{
    std::string rest = text.asUTF8();
    // The number before the separator; what follows it stays for the next.
    auto take = [&rest](const char* separator) {
        // A missing separator uses up the whole text, so a time that stops after the day gets 0
        // for hour, minute and second.
        const size_t end = separator ? rest.find(separator) : std::string::npos;
        const int value = std::atoi(rest.substr(0, end).c_str());
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        return value;
    };
    // Declarators are evaluated from left to right, which take relies on: from 10:20:30 the hour
    // takes 10 and leaves 20:30. As arguments of one call their order would not be fixed.
    const int year = take("-"), month = take("-"), day = take(" "), hour = take(":"), minute = take(":");
    const int second = take(nullptr);
    kyDate date;
    date.set(year, month, day, hour, minute, second);
    return date;
}
