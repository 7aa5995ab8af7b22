/*
 * Checks lookup, template layouts, string loading and language packs against the resources built
 * into the test program and a pack file whose path the build supplies. The helpers resourceBytes
 * and loadString run the public calls in the order a caller would and return copies, so results
 * can be compared after a pack is closed. The last test needs no module: it writes a small pack in
 * memory, then shortens it and alters single bytes to see the reader refuse it.
 */
#include "platform/w32/core/resource_loader.h"
#include "platform/w32/resources/resource_pack.h"

#include "platform/w32/core/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace w32;

namespace {

// A missing resource gives an empty vector, so a comparison with kSample fails cleanly instead of
// reading through null.
std::vector<std::uint8_t> resourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    const HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, found));
}

std::u16string loadString(HMODULE module, UINT id)
{
    char16_t buffer[64];
    const int length = LoadStringW(module, id, buffer, 64);
    return std::u16string(buffer, static_cast<std::size_t>(length));
}

const std::vector<std::uint8_t> kSample = {'e', 'i', 'g', 'h', 't', ' ', 'b', 'y', 't', 'e', 's'};

}  // namespace

TEST(ResourceLoader, FindsEntriesByNumberTextHashAndType)
{
    EXPECT_EQ(resourceBytes(nullptr, u"sample.bin", u"DATA"), kSample);
    EXPECT_EQ(resourceBytes(nullptr, u"SAMPLE.BIN", u"data"), kSample);
    // The type here is the text "RCDATA", which is not the number in RT_RCDATA; a text never
    // matches a numbered entry, nor the reverse.
    EXPECT_EQ(resourceBytes(nullptr, MAKEINTRESOURCEW(41), u"RCDATA"), kSample);
    EXPECT_EQ(resourceBytes(GetModuleHandleW(nullptr), u"#41", u"RCDATA"), kSample);
    EXPECT_EQ(resourceBytes(nullptr, u"brush", RT_CURSOR), kSample);
    EXPECT_EQ(resourceBytes(nullptr, MAKEINTRESOURCEW(201), RT_ICON), kSample);
    EXPECT_EQ(FindResourceW(nullptr, u"sample.bin", RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, u"#4x", u"RCDATA"), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, u"missing", u"DATA"), nullptr);
    // User32.dll is a valid module but has no pack, so the search must not fall back to the
    // program's resources.
    EXPECT_EQ(FindResourceW(LoadLibraryW(u"User32.dll"), u"sample.bin", u"DATA"), nullptr);
}

TEST(ResourceLoader, MenuAcceleratorAndDialogTemplatesHaveTheirLayout)
{
    const std::vector<std::uint8_t> accel = resourceBytes(nullptr, u"test_accel", RT_ACCELERATOR);
    // Five entries of 8 bytes: flags at 0, key at 2 and command at 4 within each. The second entry
    // therefore starts at 8, and the last at 32.
    ASSERT_EQ(accel.size(), 5u * 8);
    // Ctrl+Shift+S: virtual key with Shift and Ctrl, command 104.
    EXPECT_EQ(accel[8], 0x01 | 0x04 | 0x08);
    EXPECT_EQ(accel[10], 83);
    EXPECT_EQ(accel[12], 104);
    // The last entry is marked; a character entry is not a virtual key.
    EXPECT_EQ(accel[32], 0x80);
    EXPECT_EQ(accel[34], 'q');

    const std::vector<std::uint8_t> menu = resourceBytes(nullptr, MAKEINTRESOURCEW(300), RT_MENU);
    ASSERT_GT(menu.size(), 8u);
    EXPECT_EQ(menu[4], 0x10);  // the first item opens a popup
    // A popup item has flags but no command number, so its text follows directly, at byte 4 + 2 =
    // 6.
    const char16_t* text = reinterpret_cast<const char16_t*>(menu.data() + 6);
    EXPECT_EQ(std::u16string(text), u"&File");
    // Items inside: "&New\tCtrl+N" keeps its tab.
    EXPECT_EQ(std::u16string(text + 6 + 2), u"&New\tCtrl+N");

    const std::vector<std::uint8_t> dialog = resourceBytes(nullptr, MAKEINTRESOURCEW(200), RT_DIALOG);
    ASSERT_GT(dialog.size(), 18u);
    std::uint32_t style;
    std::memcpy(&style, dialog.data(), 4);
    EXPECT_EQ(style, 0x80000000u | 0x00C00000u | 0x80u | 0x40u);  // DS_SETFONT added with a font
    // After two 4-byte style fields comes the control count at 8, then x, y and width as 16-bit
    // values, which puts the width at 14. Only low bytes are compared.
    EXPECT_EQ(dialog[8], 4);                                      // controls
    EXPECT_EQ(dialog[14], 180);
}

TEST(ResourceLoader, LoadStringCutsAtTheBufferAndCanPointIntoThePack)
{
    EXPECT_EQ(loadString(nullptr, 7), u"Seven");
    // 16 is place 0 of block 2, and 40 is place 8 of block 3, so the two cover a block's start and
    // a walk past earlier texts.
    EXPECT_EQ(loadString(nullptr, 16), u"Sixteen, the first of its block");
    EXPECT_EQ(loadString(nullptr, 40), u"Grüße\tmit Tab");
    // 8 is an empty place in a block that exists; 9000 would need block 563, which does not. Both
    // give an empty string.
    EXPECT_EQ(loadString(nullptr, 8), u"");
    EXPECT_EQ(loadString(nullptr, 9000), u"");

    // Filled with 'x' so that the comparison below depends on LoadStringW writing the terminator
    // at the fourth unit.
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(LoadStringW(nullptr, 7, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"Sev");

    const char16_t* direct = nullptr;
    // With size 0 the buffer argument is really the address of a pointer. The text has no
    // terminator, so the returned length 5 must bound it.
    EXPECT_EQ(LoadStringW(nullptr, 7, reinterpret_cast<char16_t*>(&direct), 0), 5);
    EXPECT_EQ(std::u16string(direct, 5), u"Seven");
}

TEST(ResourceLoader, LanguagePackServesItsOwnResourcesUntilFreed)
{
    // The empty u"" prefix makes the joined literal UTF-16, whatever the macro's own plain literal
    // is.
    const HMODULE pack = LoadLibraryExW(u"" QM_TEST_LANGUAGE_PACK, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(loadString(pack, 7), u"Sieben");
    EXPECT_EQ(FindResourceW(pack, u"sample.bin", u"DATA"), nullptr);
    EXPECT_EQ(loadString(nullptr, 7), u"Seven");
    EXPECT_NE(FindResourceExW(pack, RT_STRING, MAKEINTRESOURCEW(1), 0x0407), nullptr);
    EXPECT_TRUE(FreeLibrary(pack));
    // The first call removed the handle from the pack table, and its type tag is not a module's,
    // so the second finds nothing. Lookups with it then see no packs, which gives the empty string
    // below.
    EXPECT_FALSE(FreeLibrary(pack));
    EXPECT_EQ(loadString(pack, 7), u"");
}

TEST(ResourceLoader, LanguagePackThatIsMissingOrNotAPackIsRefused)
{
    // The first file does not open; the second opens but its content is refused by the pack
    // reader. Both end in null.
    EXPECT_EQ(LoadLibraryExW(u"/nonexistent/Res0409.res", nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    EXPECT_EQ(LoadLibraryExW(u"" QM_TEST_RESOURCE_FOLDER "/sample.bin", nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
}

TEST(ResourcePack, RefusesEveryTruncationAndOutOfRangeRecord)
{
    PackedResource data{{0, u"DATA"}, {7, u""}, 0x0409, {1, 2, 3, 4, 5}};
    PackedResource strings{{6, u""}, {0, u"NAMED"}, 0, {9}};
    const std::vector<std::uint8_t> pack = writeResourcePack({data, strings});
    std::vector<PackEntry> entries;
    ASSERT_TRUE(readResourcePack(pack.data(), pack.size(), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type.text, u"DATA");
    EXPECT_EQ(entries[0].name.id, 7);
    EXPECT_EQ(entries[0].language, 0x0409);
    EXPECT_EQ(std::vector<std::uint8_t>(entries[0].data, entries[0].data + entries[0].size), data.bytes);
    EXPECT_EQ(entries[1].name.text, u"NAMED");

    // The last entry's bytes end the pack, so every shorter prefix is refused.
    for (std::size_t size = 0; size < pack.size(); ++size)
        EXPECT_FALSE(readResourcePack(pack.data(), size, entries)) << size;
    // The vector held two entries from the successful read, so this shows that a refused read
    // leaves none of them behind.
    EXPECT_TRUE(entries.empty());

    struct Corruption {
        std::size_t at;
        std::uint8_t value;
    };
    // The header takes 12 bytes, so the first record starts there. That record has a type text and
    // the name number 7: a 1 at 12 adds a number to the type, and a 0 at 14 removes the name's
    // only identity. Its data size is 5, so 0xFF at 12 + 20 makes it 255, and at 12 + 23, the top
    // byte, 0xFF000005.
    const Corruption corruptions[] = {
        {0, 'X'},         // magic
        {4, 2},           // version
        {8, 0xFF},        // entry count beyond the directory
        {11, 0x7F},       // entry count beyond any limit
        {12, 1},          // a type with both number and text
        {14, 0},          // a name with neither
        {16, 0xFF},       // type text offset outside the pack
        {16, 1},          // type text offset inside the header
        {12 + 16, 2},     // data offset inside the directory
        {12 + 20, 0xFF},  // data size past the end
        {12 + 23, 0xFF},  // data size that overflows 32 bits
    };
    for (const Corruption& c : corruptions) {
        // Each case starts from the intact pack, so a refusal is due to that one byte.
        std::vector<std::uint8_t> bad = pack;
        bad[c.at] = c.value;
        EXPECT_FALSE(readResourcePack(bad.data(), bad.size(), entries)) << c.at;
    }
}
