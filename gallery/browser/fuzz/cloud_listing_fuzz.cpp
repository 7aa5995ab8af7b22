// Fuzz target: what a cloud drive tells the gallery, taken as hostile. A
// drive's listing arrives as its format table and key list and as a stream of
// change notices (names of any UTF-16, any kind, any dates); the provider
// keeps its cache and order dates from them, and names are fitted to the
// drive's extension lists. The loader is not started: it would read the
// named files, which the image readers' own targets cover.
#include "gallery/browser/cloud_gallery_data_provider.h"
#include "gallery/browser/gallery_change_queue.h"
#include "gallery/browser/gallery_order_dates.h"
#include "gallery/file_browser/gallery_name_rules.h"
#include "services/cloud/cloud_service.h"
#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

class Bytes : public FuzzInput {
public:
    using FuzzInput::FuzzInput;
    // Short lengths pick one of a few plain names, so notices meet the same
    // work; longer ones give raw UTF-16 units, empty names and lone
    // surrogates included. Not NUL: a work's name is a file name, and the
    // program's string copies end at a NUL.
    kyString::IString name()
    {
        const unsigned length = byte();
        if (length < 24)
            return kyString::IString((u"work" + std::u16string(1, char16_t(u'0' + length % 6)) + u".png").c_str());
        std::u16string units;
        for (unsigned i = 0; i < length % 40 && more(); ++i) {
            const char16_t unit = char16_t(byte() << 8 | byte());
            units.push_back(unit ? unit : u'\\');
        }
        return kyString::IString(units.data(), unsigned(units.size()));
    }
    kyDate date()
    {
        kyDate d;
        d.year = word();
        d.yearDay = word();
        d.month = word();
        d.day = word();
        d.hour = word();
        d.minute = word();
        d.second = word();
        return d;
    }

};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "cloud listing fuzz: %s\n", what);
    std::abort();
}

// A drive whose answers are whatever the input says.
class HostileDrive : public ZnCloudService {
public:
    bool isSupported() override { return true; }
    std::vector<kyString::IString> listFormats(ZnGalleryFormatTable& table) override
    {
        table = formats;
        return keys;
    }
    int checkName(const kyString::IString&) override { return nameAnswer; }
    kyString::IString pathForName(const kyString::IString& name) override { return name; }
    bool deleteFile(const kyString::IString&) override { return true; }

    ZnGalleryFormatTable formats;
    std::vector<kyString::IString> keys;
    int nameAnswer = 0;
};

// The pane's side: every change is queued as the gallery pane queues it.
class Listener : public IGalleryDataProviderObserver {
public:
    void itemChanged(const kyString::IString& name, int kind) override { queue.append(name, kind); }
    ZnGalleryChangeQueue queue;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    HostileDrive drive;
    Listener heard;
    std::set<kyString::IString> present, seen;
    {
        ZnCloudGalleryDataProvider provider;
        provider.setService(&drive);
        provider.addObserver(&heard);
        for (int step = 0; step < 512 && in.more(); ++step) {
            switch (in.byte() % 5) {
            case 0: {  // a change notice
                const int kind = in.byte() < 200 ? in.byte() % 3 : in.word();
                ZnGalleryItemInfo info;
                info.name = in.name();
                info.serviceValue1 = in.word();
                info.serviceValue2 = in.word();
                info.firstDate = in.date();
                info.orderDate = in.date();
                ZnGalleryDataProvider::onServiceChange(info.name, info, kind, &provider);
                seen.insert(info.name);
                if (kind == 0)
                    present.insert(info.name);
                else if (kind == 2)
                    present.erase(info.name);
                break;
            }
            case 1: {  // a format of the table, and a key that may name none
                ZnGalleryFormat format;
                const kyString::IString key = in.name();
                format.formatName = in.name();
                format.displayName = in.name();
                format.extensions = in.name();
                drive.formats[key] = format;
                drive.keys.push_back(in.byte() & 1 ? key : in.name());
                provider.refresh();
                break;
            }
            case 2: {  // a typed name fitted to each of the drive's formats
                const kyString::IString typed = in.name();
                const ZnGalleryFormatTable table = provider.formats();
                for (const auto& key : provider.formatKeys()) {
                    const auto found = table.find(key);
                    const kyString::IString extensions = found == table.end() ? kyString::IString() : found->second.extensions;
                    kyString::IString completed = typed, changed = typed;
                    const bool wasEmpty = changed.isEmpty();
                    ZnGalleryNames::completeName(extensions, completed);
                    if (ZnGalleryNames::changeNameFormat(extensions, changed) == wasEmpty)
                        fail("a name change answered against the name's emptiness");
                }
                break;
            }
            case 3: {  // the user deletes a work
                const kyString::IString name = in.name();
                if (provider.deleteFile(name))
                    present.erase(name);
                break;
            }
            default: {
                drive.nameAnswer = in.word();
                ZnGalleryThumbnail entry;
                if (provider.thumbnailFor(in.name(), entry) && entry.image)
                    fail("a work nobody loaded has a picture");
                provider.checkName(in.name());
                break;
            }
            }
        }
        const std::vector<kyString::IString> shown = provider.sortedNames();
        if (std::set<kyString::IString>(shown.begin(), shown.end()) != present || shown.size() != present.size())
            fail("the cache does not hold exactly the works the drive reported present");
        for (std::size_t i = 1; i < shown.size(); ++i)
            if (galleryOrderDates::newerThan(shown[i], shown[i - 1]))
                fail("the works are not newest first");
        provider.stop();
        if (!provider.sortedNames().empty())
            fail("a stopped provider keeps works");
        heard.queue.takeAll();
    }
    // The order dates are the process's: an input's works must leave none.
    for (const auto& name : seen)
        if (galleryOrderDates::has(name))
            fail("a work's order date outlived its provider");
    return 0;
}
