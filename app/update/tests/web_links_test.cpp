// Topic words to addresses, the browser call, and thumbnail names.
#include "app/update/web_links.h"
#include "platform/os/launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(WebLinks, TopicsAreComparedExactlyAndUnknownOnesOpenTheHomePage)
{
    const std::string home = utf8(ZnWeb::instance().urlForTopic(u"home"));
    EXPECT_EQ(home.substr(home.size() - 17), "/quillmarchplenum");
    for (const char16_t* other : {u"Design", u"support", u"bug", u"update", u""})
        EXPECT_EQ(utf8(ZnWeb::instance().urlForTopic(other)), home);
    EXPECT_NE(utf8(ZnWeb::instance().urlForTopic(u"design")), home);

    struct {
        const char16_t* topic;
        const char* path;
    } paths[] = {{u"area", "/quillmarch"},     {u"check", "/quillmarchplenumupdates"},
                 {u"news", "/quillmarchnews"}, {u"ask questions", "/quillmarchhelp"},
                 {u"beta", "/login.html"},     {u"application help document", "/quillmarchdocs"}};
    for (const auto& p : paths) {
        std::string url = utf8(ZnWeb::instance().urlForTopic(p.topic));
        EXPECT_EQ(url.substr(url.size() - std::string(p.path).size()), p.path) << url;
    }
    // Only the beta site is reached over HTTPS.
    EXPECT_EQ(utf8(ZnWeb::instance().urlForTopic(u"beta")).rfind("https://", 0), 0u);
    EXPECT_EQ(home.rfind("http://", 0), 0u);
}

TEST(WebLinks, OpenTopicHandsTheAddressToTheBrowser)
{
    std::vector<std::vector<std::string>> started;
    w32::launcher::replaceRunner([&](const std::vector<std::string>& argv, std::string*) {
        started.push_back(argv);
        return true;
    });
    EXPECT_TRUE(ZnWeb::instance().openTopic(u"news"));
    w32::launcher::replaceRunner(nullptr);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].back(), utf8(ZnWeb::instance().urlForTopic(u"news")));
}

TEST(ThumbnailName, ExtensionThenBaseName)
{
    EXPECT_EQ(utf8(thumbnailName(u"/pictures/cat.tif", false)), "TNtif_cat.png");
    EXPECT_EQ(utf8(thumbnailName(u"/pictures/cat.tif", true)), "TN@2xtif_cat.png");
    EXPECT_EQ(utf8(thumbnailName(u"/pictures/a.b/noext", false)), "TN_noext.png");
}

}  // namespace
