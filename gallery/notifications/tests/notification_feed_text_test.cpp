/*
 * Checks the feed's text handling without a server: paths made from an id and an address, times
 * read from strings, the query address, and XML run through the content handler. Preferences
 * folder, host preferences and environment variables are process-wide, so the steps inside a test
 * build on each other, and the empty results are checked before anything is set.
 */
#include "gallery/notifications/notification_content_handler.h"
#include "gallery/notifications/notification_locations.h"
#include "gallery/notifications/notification_query.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(NotificationFiles, AnAnnouncementsArchiveFolderAndPageAreNamedByItsId)
{
    // No folder yet: no path at all, never one at the root.
    EXPECT_TRUE(notificationZipPathFor(12).isEmpty());
    EXPECT_TRUE(notificationPagePathFor(12, u"http://x.test/a.zip").isEmpty());
    setNotificationPreferencesFolder(u"/prefs");
    EXPECT_EQ("/prefs/Notification", utf8(notificationFolder()));
    // The underscore keeps the archive "_12" apart from the folder "12" it is unpacked into.
    EXPECT_EQ("/prefs/Notification/_12", utf8(notificationZipPathFor(12)));
    EXPECT_EQ("/prefs/Notification/12", utf8(notificationFolderFor(12)));
    // The page name is the address's last segment up to its first dot, plus ".html": "news.v2.zip"
    // gives "news.html". An empty address leaves just the ending.
    struct Case {
        const char16_t* url;
        const char* page;
    } cases[] = {
        {u"http://example.test/files/news_2014.zip", "/prefs/Notification/12/news_2014.html"},
        {u"http://example.test/files/news.v2.zip", "/prefs/Notification/12/news.html"},
        // A backslash ends a segment too: the page never leaves its folder.
        {u"http://example.test/a.zip\\..\\..\\evil", "/prefs/Notification/12/evil.html"},
        {u"", "/prefs/Notification/12/.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.page, utf8(notificationPagePathFor(12, c.url))) << utf8(c.url);
}

TEST(NotificationFiles, TimesAreReadPartByPartAndBadPartsCountZero)
{
    // Parts need no leading zeros, as "2020-6-7 8:9:10" shows, and text without numbers gives zero
    // in each part.
    struct Case {
        const char16_t* text;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {u"2014-01-01 00:00:00", 2014, 1, 1, 0, 0, 0},
        {u"2030-12-31 23:59:59", 2030, 12, 31, 23, 59, 59},
        {u"2020-6-7 8:9:10", 2020, 6, 7, 8, 9, 10},
        {u"", 0, 0, 0, 0, 0, 0},
        {u"soon", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const kyDate date = parseNotificationTime(c.text);
        EXPECT_EQ(c.year, date.calendarYear()) << utf8(c.text);
        EXPECT_EQ(c.month, date.month);
        EXPECT_EQ(c.day, date.day);
        EXPECT_EQ(c.hour, date.hour);
        EXPECT_EQ(c.minute, date.minute);
        EXPECT_EQ(c.second, date.second);
    }
    // An empty end lies before every present moment.
    EXPECT_LT(parseNotificationTime(u""), kyDate::now());
}

TEST(NotificationQuery, TheEndpointFollowsTheServerVariablesBetaFirst)
{
    // Holds when the locale manager reports en-US or no locale at all.
    const std::string tail = "&app_id=QUILLMARCH_RV_WIN&language_id=en-US&format=xml";
    // No service is configured by default.
    EXPECT_TRUE(buildNotificationQuery().isEmpty());
    // The members point at the preferences' own strings, so assigning through them changes what
    // the next query reads.
    const ZnNotificationHosts hosts = notificationHosts();
    *hosts.notificationProductionHost = u"prod.test";
    *hosts.notificationBetaHost = u"beta.test";
    *hosts.notificationAlphaHost = u"https://alpha.test";
    EXPECT_EQ("http://prod.test/api/v2/?op=GetNotifications" + tail, utf8(buildNotificationQuery()));
    ::setenv("QMP_NOTIFICATION_ALPHA_SERVER", "", 1);
    // The empty value still selects alpha, and an origin with a scheme is kept as it is.
    EXPECT_EQ("https://alpha.test/api/?op=GetNotifications" + tail, utf8(buildNotificationQuery()));
    ::setenv("QMP_NOTIFICATION_BETA_SERVER", "0", 1);
    // Alpha is still set here, so this shows beta winning, even with the value "0".
    EXPECT_EQ("http://beta.test/api/?op=GetNotifications" + tail, utf8(buildNotificationQuery()));
    ::setenv("QMP_NOTIFICATION_HOST", "http://127.0.0.1:9", 1);
    // The override replaces only the host; the path remains that of the beta endpoint.
    EXPECT_EQ("http://127.0.0.1:9/api/?op=GetNotifications" + tail, utf8(buildNotificationQuery()));
}

// Runs the text through a fresh handler and returns whatever it gathered. The outcome of the parse
// is not looked at, so broken XML can be tested as well. The reader holds a plain pointer to the
// handler, which is declared first and so outlives it.
ZnNotificationContent parsed(const char16_t* xml)
{
    ZnNotificationContentHandler handler;
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    reader->contentHandler = &handler;
    reader->parseString(xml);
    return handler.content();
}

TEST(NotificationFeed, TheFirstNotificationWithAZipUrlSuppliesTheAnnouncement)
{
    // Id 3 has no zipUrl and is passed over, 4 is taken with its tags in mixed case, and 5 comes
    // too late to replace it.
    const ZnNotificationContent second = parsed(
        u"<feed><notification><id>3</id><type>old</type><link>l3</link></notification>"
        u"<NOTIFICATION><ID>4</ID><Type>news</Type><BeginTime>2014-01-01 00:00:00</BeginTime>"
        u"<endtime>2030-12-31 23:59:59</endtime><link>l4</link><zipurl>http://x.test/files/news.zip</zipurl>"
        u"</NOTIFICATION><notification><id>5</id><zipUrl>later.zip</zipUrl></notification></feed>");
    EXPECT_EQ(4, second.id);
    EXPECT_EQ("news", utf8(second.type));
    EXPECT_EQ("2014-01-01 00:00:00", utf8(second.beginTime));
    EXPECT_EQ("2030-12-31 23:59:59", utf8(second.endTime));
    EXPECT_EQ("l4", utf8(second.link));
    EXPECT_EQ("http://x.test/files/news.zip", utf8(second.zipUrl));

    // Outside a notification nothing counts; an id that is no number is 0.
    EXPECT_EQ(-1, parsed(u"<feed><id>9</id><zipUrl>a.zip</zipUrl></feed>").id);
    EXPECT_EQ(0, parsed(u"<feed><notification><id>soon</id><zipUrl>a.zip</zipUrl></notification></feed>").id);
    // What was read before a parse error stays.
    const ZnNotificationContent broken = parsed(u"<feed><notification><id>8</id><type>t</ty");
    // The id element was closed before the text breaks off, so 8 is kept even though no zipUrl
    // followed.
    EXPECT_EQ(8, broken.id);
    EXPECT_TRUE(broken.zipUrl.isEmpty());
}

}  // namespace
