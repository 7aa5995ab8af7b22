#include "app/update/web_links.h"

#include "foundation/files/filename.h"
#include "services/shell/web.h"

#include <memory>

namespace {

// The hosts of the maker's sites.
const char16_t kMakerSite[] = u"http://www.varnholt.example";
const char16_t kDesignSite[] = u"http://design.varnholt.example";
const char16_t kAreaSite[] = u"http://area.varnholt.example";
const char16_t kMarloSite[] = u"http://www.marlo.example";
const char16_t kBetaSite[] = u"https://beta.varnholt.example";

struct Topic {
    const char16_t* topic;
    const char16_t* site;
    const char16_t* path;
};

const Topic kTopics[] = {
    {u"design", kDesignSite, u""},
    {u"area", kAreaSite, u"/quillmarch"},
    {u"check", kMakerSite, u"/quillmarchplenumupdates"},
    {u"news", kMakerSite, u"/quillmarchnews"},
    {u"about marlo", kMarloSite, u""},
    {u"ask questions", kMakerSite, u"/quillmarchhelp"},
    {u"beta", kBetaSite, u"/login.html"},
    {u"application help document", kMakerSite, u"/quillmarchdocs"},
};
const Topic kHomePage = {u"", kMakerSite, u"/quillmarchplenum"};

}  // namespace

ZnWeb& ZnWeb::instance()
{
    static ZnWinWeb web;
    return web;
}

kyString::IString ZnWeb::urlForTopic(const kyString::IString& topic) const
{
    const Topic* found = &kHomePage;
    for (const Topic& entry : kTopics)
        if (topic == kyString::IString(entry.topic)) {
            found = &entry;
            break;
        }
    kyString::IString url(found->site);
    url += found->path;
    return url;
}

bool ZnWeb::openTopic(const kyString::IString& topic) const
{
    std::unique_ptr<kyWeb> web(kyWeb::create(urlForTopic(topic)));
    return web && web->openInBrowser();
}

kyString::IString thumbnailName(const kyString::IString& path, bool doubleSize)
{
    kyOS::Filename file(path);
    kyString::IString extension = file.extension();
    if (!extension.isEmpty() && extension[0] == u'.')
        extension = kyString::IString(extension.c_str() + 1);
    kyString::IString name(doubleSize ? u"TN@2x" : u"TN");
    name += extension;
    name += u"_";
    name += file.baseName();
    name += u".png";
    return name;
}
