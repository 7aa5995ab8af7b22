/*
 * Checks the rules that fit a name to a format's extension list, with list and name given as plain
 * text.
 */
#include "gallery/file_browser/gallery_name_rules.h"

#include <gtest/gtest.h>

namespace {

// "a.if" against ".tif;.tiff" shows that the tail of an entry is no match, and "sketch.jp" that
// its beginning is none either. The typed case of "JPG" survives, and an empty name ends up as the
// bare extension.
TEST(GalleryNames, ANameKeepsAWholeExtensionOfTheListInAnyCase)
{
    struct Case {
        const char16_t* list;
        const char16_t* name;
        const char* completed;
    } cases[] = {
        {u".jpg;.jpeg", u"sketch.jpeg", "sketch.jpeg"}, {u".jpg;.jpeg", u"sketch.JPG", "sketch.JPG"},
        {u".jpg;.jpeg", u"sketch.jp", "sketch.jp.jpg"}, {u".jpg;.jpeg", u"sketch.png", "sketch.png.jpg"},
        {u".jpg;.jpeg", u"sketch", "sketch.jpg"},       {u".png", u"", ".png"},
        {u".tif;.tiff", u"a.if", "a.if.tif"},
    };
    for (const Case& c : cases) {
        kyString::IString name(c.name);
        EXPECT_TRUE(ZnGalleryNames::completeName(c.list, name));
        // The input is added to the message because name has been changed by now.
        EXPECT_EQ(c.completed, std::string(name.asUTF8())) << std::string(kyString::IString(c.name).asUTF8());
    }
}

TEST(GalleryNames, ChangingTheFormatReplacesTheExtensionAndDropsTheFolder)
{
    kyString::IString name(u"C:\\works\\tree.tif");
    EXPECT_TRUE(ZnGalleryNames::changeNameFormat(u".psd", name));
    EXPECT_EQ("tree.psd", std::string(name.asUTF8()));
    // A refused name stays empty rather than becoming ".psd".
    kyString::IString empty;
    EXPECT_FALSE(ZnGalleryNames::changeNameFormat(u".psd", empty));
    EXPECT_TRUE(empty.isEmpty());
}

}  // namespace
