#include "services/shell/win_file_associations.h"

#include "platform/os/registry.h"
#include "platform/os/tests/private_folder.h"
#include "platform/os/tests/registry_defaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace w32;
using namespace registry_test;

// A registry store of the test's own, with the program's ProgID present.
class FileAssociations : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QM_REGISTRY_DIR", folder.path().c_str(), 1);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"Quillmarch.png", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  0);
        RegCloseKey(key);
        table.addExtension(u".png", u"Quillmarch.png", u"pngfile");
        table.addExtension(u".tif", u"Quillmarch.tif", u"tiffile");
    }
    void TearDown() override { ::unsetenv("QM_REGISTRY_DIR"); }

    std::string storeText() const
    {
        std::ifstream in(folder.path() + "/HKEY_CURRENT_USER.reg", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    PrivateFolder folder;
    kyWinFileAssociations table;
};

TEST_F(FileAssociations, TurningOnAndOffWritesProgIdThenPreviousHandler)
{
    EXPECT_FALSE(table.isAssociated(u".png"));
    EXPECT_FALSE(table.canChangeAssociation(u".png"));
    EXPECT_EQ(table.setAssociated(u".png", false), 0);
    EXPECT_EQ(defaultOf(u".png"), u"<no key>");

    EXPECT_EQ(table.setAssociated(u".png", true), 0);
    EXPECT_EQ(defaultOf(u".png"), u"Quillmarch.png");
    EXPECT_TRUE(table.isAssociated(u".png"));
    EXPECT_TRUE(table.canChangeAssociation(u".png"));

    std::string before = storeText();
    EXPECT_EQ(table.setAssociated(u".png", true), 0);
    EXPECT_EQ(storeText(), before);

    EXPECT_EQ(table.setAssociated(u".png", false), 0);
    EXPECT_EQ(defaultOf(u".png"), u"pngfile");
    EXPECT_FALSE(table.isAssociated(u".png"));
}

TEST_F(FileAssociations, FailureCodes)
{
    EXPECT_EQ(table.setAssociated(u".jpg", true), 3);
    // The ProgID's own key is missing: nothing is written.
    EXPECT_EQ(table.setAssociated(u".tif", true), 2);
    EXPECT_EQ(defaultOf(u".tif"), u"<no key>");
    // The ProgID only in the machine store, and a user store that cannot
    // be written (its folder would lie under a plain file).
    std::string machine = folder.path() + "/machine.reg";
    registry::mapMachineStore(machine, true);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Classes\\Quillmarch.tif", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              0);
    RegCloseKey(key);
    registry::mapMachineStore(machine, false);
    std::string blocked = folder.path() + "/plain";
    std::ofstream(blocked) << "x";
    ::setenv("QM_REGISTRY_DIR", (blocked + "/registry").c_str(), 1);
    EXPECT_EQ(table.setAssociated(u".tif", true), 5);
    ::setenv("QM_REGISTRY_DIR", folder.path().c_str(), 1);
    registry::mapMachineStore("", false);
    EXPECT_EQ(defaultOf(u".tif"), u"<no key>");

    EXPECT_EQ(table.applyAll({{u".png", true}, {u".zzz", true}, {u".aaa", true}}), 3);
    EXPECT_EQ(defaultOf(u".png"), u"<no key>");
    EXPECT_EQ(table.applyAll({{u".png", true}, {u".zzz", true}}), 3);
    EXPECT_EQ(defaultOf(u".png"), u"Quillmarch.png");
}

TEST_F(FileAssociations, ALongDefaultValueIsNeverOurs)
{
    std::u16string progId(129, u'Q');  // 260 bytes with the terminator
    setDefault(progId.c_str(), u"");
    table.addExtension(u".qmx", progId.c_str(), u"old");
    setDefault(u".qmx", progId);
    EXPECT_FALSE(table.isAssociated(u".qmx"));
    std::u16string shorter(128, u'Q');  // 258 bytes with the terminator
    table.addExtension(u".qmy", shorter.c_str(), u"old");
    setDefault(u".qmy", shorter);
    EXPECT_TRUE(table.isAssociated(u".qmy"));
}

TEST_F(FileAssociations, AddingAnExtensionAgainKeepsTheFirstPreviousHandler)
{
    table.addExtension(u".png", u"Quillmarch.png.2", u"other");
    kyString::IString progId;
    EXPECT_EQ(table.progIdFor(u".png", progId), 0);
    EXPECT_TRUE(progId == kyString::IString(u"Quillmarch.png.2"));
    EXPECT_EQ(table.progIdFor(u".PNG", progId), 3);
    setDefault(u"Quillmarch.png.2", u"");
    EXPECT_EQ(table.setAssociated(u".png", true), 0);
    EXPECT_EQ(table.setAssociated(u".png", false), 0);
    EXPECT_EQ(defaultOf(u".png"), u"pngfile");
    table.clear();
    EXPECT_EQ(table.progIdFor(u".png", progId), 3);
}

}  // namespace
