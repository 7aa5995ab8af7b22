#include <gtest/gtest.h>

#include "platform/x11/uri_list.h"

#include <string>
#include <vector>

using w32::x11::localPathsOfUriList;

namespace {

std::vector<std::string> parse(const std::string& text, const std::string& host = "studio")
{
    return localPathsOfUriList(reinterpret_cast<const unsigned char*>(text.data()), text.size(), host);
}

using Paths = std::vector<std::string>;

TEST(UriList, LocalFilesAreDecoded)
{
    using namespace std::string_literals;
    const struct {
        std::string list;
        Paths paths;
    } cases[] = {
        {"file:///home/ann/My%20Picture.png\r\nfile:///tmp/b.tif\r\n", {"/home/ann/My Picture.png", "/tmp/b.tif"}},
        {"file:///a\nfile:///b", {"/a", "/b"}},  // bare LF, no final line end
        {"# dragged from a browser\r\nfile:///x.png\r\n", {"/x.png"}},
        {"file://localhost/srv/p.png\r\nfile://studio/srv/q.png\r\n", {"/srv/p.png", "/srv/q.png"}},
        {"FILE:///upper.png\r\n", {"/upper.png"}},
        {"file:///caf%C3%A9.png\r\n", {"/caf\xC3\xA9.png"}},
        {"file:///with%23hash.png#frag\r\n", {"/with#hash.png"}},
        {"file:///ends-at-nul\0file:///ignored"s, {"/ends-at-nul"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.list), c.paths) << c.list;
}

TEST(UriList, OtherEntriesAreSkippedWhole)
{
    const char* rejected[] = {
        "http://example.org/a.png",  // not a file
        "file://otherhost/a.png",    // another machine's file
        "file:relative.png",         // no absolute path
        "file:///broken%2",          // escape cut at the end
        "file:///broken%zz.png",     // not hex
        "file:///nul%00inside.png",  // would cut the name short
        "file://",                   // nothing after the host
        "",
    };
    for (const char* entry : rejected)
        EXPECT_TRUE(parse(std::string(entry) + "\r\nfile:///kept.png\r\n") == Paths{"/kept.png"}) << entry;
    EXPECT_TRUE(localPathsOfUriList(nullptr, 10).empty());
}

TEST(UriList, AnEscapeAtTheVeryEndIsNotReadPast)
{
    // The buffer ends inside the escape: no byte after it may be read.
    const std::string text = "file:///a%4";
    std::vector<unsigned char> exact(text.begin(), text.end());
    EXPECT_TRUE(localPathsOfUriList(exact.data(), exact.size()).empty());
}

}  // namespace
