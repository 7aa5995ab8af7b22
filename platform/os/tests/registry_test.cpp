/*
 * Exercises the file-backed registry through the Windows calls: creating, querying, enumerating
 * and deleting keys, the read-only machine store, and the merged view under HKEY_CLASSES_ROOT. The
 * fixture gives each test an empty store folder, plus helpers that set, read and list entries.
 * Later tests go beneath the calls: two processes write the same store at once, a damaged file
 * must be left as it is, and the text format is checked on its own through serialize and parse.
 */
#include "platform/os/registry.h"

#include "platform/os/registry_hive.h"

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace w32;

// Each test gets its own store folder through QM_REGISTRY_DIR.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/registry.XXXXXX";
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        folder = pattern;
        ::setenv("QM_REGISTRY_DIR", folder.c_str(), 1);
    }
    void TearDown() override
    {
        // The mapping belongs to the process, not to the fixture, so it is undone here before the
        // folder it points into is deleted.
        registry::mapMachineStore("", false);
        ::unsetenv("QM_REGISTRY_DIR");
        ::nftw(
            folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    // The size is in bytes and includes the terminator, as REG_SZ data expects: 10 characters are
    // stored as 22 bytes.
    static LONG setString(HKEY key, const char16_t* name, const std::u16string& value)
    {
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>((value.size() + 1) * 2));
    }
    // Any failure reads as "<missing>", including a value too long for the buffer. The buffer
    // starts zeroed, so what is returned always has an end.
    static std::u16string getString(HKEY key, const char16_t* name)
    {
        char16_t buffer[256] = {};
        DWORD size = sizeof buffer;
        DWORD type = 0;
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
            return u"<missing>";
        return buffer;
    }
    static std::vector<std::u16string> subkeys(HKEY key)
    {
        std::vector<std::u16string> names;
        // Indexes run from 0 until the first call that fails. length goes in as the room available
        // and comes back as the name's length without the terminator, which is why it is set again
        // on each turn.
        for (DWORD i = 0;; ++i) {
            char16_t name[256];
            DWORD length = 256;
            if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
        return names;
    }

    std::string folder;
};

TEST_F(Registry, CreateSetQueryAndSizes)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // One call creates the missing parent keys along with the last one.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Varnholt\\Brisk", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &disposition),
              0);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(setString(key, u"Path", u"0123456789"), 0);
    DWORD size = 0, type = 0;
    // The value was stored as "Path", so names match without regard to case. A null buffer asks
    // only for type and size.
    ASSERT_EQ(RegQueryValueExW(key, u"path", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 22u);
    BYTE small[4];
    size = sizeof small;
    // A buffer that is too small fails, but size still reports the 22 bytes needed, so a caller
    // can allocate and try again.
    EXPECT_EQ(RegQueryValueExW(key, u"Path", nullptr, nullptr, small, &size), static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 22u);
    const DWORD number = 1036;
    ASSERT_EQ(RegSetValueExW(key, u"LanguageID", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), 0);
    ASSERT_EQ(RegCloseKey(key), 0);

    // The key is opened again in different case after being closed, so the values come from the
    // store and not from the old handle.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\varnholt\\BRISK", 0, KEY_READ, &key), 0);
    EXPECT_EQ(getString(key, u"Path"), u"0123456789");
    DWORD read = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueExW(key, u"LanguageID", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), 0);
    EXPECT_EQ(read, 1036u);
    // A key opened for reading is not changed through.
    EXPECT_EQ(setString(key, u"Path", u"x"), static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(getString(key, u"Nothing"), u"<missing>");
    RegCloseKey(key);

    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Missing", 0, KEY_READ, &key),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // A made-up handle value must be refused, not followed as a pointer.
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(std::uintptr_t{0x77})), static_cast<LONG>(ERROR_INVALID_HANDLE));
}

TEST_F(Registry, EnumerationIsSortedAndKeepsCase)
{
    HKEY root = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Enum", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr), 0);
    // Created out of order and in mixed case, so that the sorting below has something to do.
    for (const char16_t* name : {u"beta", u"Alpha", u"gamma", u"ALPHA2"}) {
        HKEY child = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr), 0);
        RegCloseKey(child);
    }
    // The order ignores case: by plain character codes ALPHA2 would come before Alpha, because 'L'
    // is lower than 'l'. Each name comes back as it was created.
    EXPECT_EQ(subkeys(root), (std::vector<std::u16string>{u"Alpha", u"ALPHA2", u"beta", u"gamma"}));
    char16_t name[4];
    DWORD length = 4;
    // Index 1 is ALPHA2, which needs 7 characters with its terminator and can't fit in 4.
    EXPECT_EQ(RegEnumKeyExW(root, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
              static_cast<LONG>(ERROR_MORE_DATA));
    // length is both input and output, so it is set again after the failed call.
    length = 4;
    EXPECT_EQ(RegEnumKeyExW(root, 9, name, &length, nullptr, nullptr, nullptr, nullptr),
              static_cast<LONG>(ERROR_NO_MORE_ITEMS));

    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Enum"), static_cast<LONG>(ERROR_ACCESS_DENIED));  // has sub keys
    // beta has no keys below it and can go at once, while Enum above was refused because it has
    // children. Deleting beta again finds nothing.
    EXPECT_EQ(RegDeleteKeyW(root, u"beta"), 0);
    EXPECT_EQ(RegDeleteKeyW(root, u"beta"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegDeleteValueW(root, u"none"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    RegCloseKey(root);
}

TEST_F(Registry, MachineStoreIsReadOnlyUnlessMapped)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Varnholt", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              static_cast<LONG>(ERROR_ACCESS_DENIED));
    // The second argument decides whether the machine store may be written. The test fills the
    // store while it may, then maps the same file again as read-only.
    registry::mapMachineStore(folder + "/system.reg", true);
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Varnholt", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              0);
    EXPECT_EQ(setString(key, u"Install", u"/opt"), 0);
    RegCloseKey(key);
    registry::mapMachineStore(folder + "/system.reg", false);
    // Opening with full access succeeds even on the read-only store. The refusal comes only when
    // something is written.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Varnholt", 0, KEY_ALL_ACCESS, &key), 0);
    EXPECT_EQ(getString(key, u"Install"), u"/opt");
    EXPECT_EQ(setString(key, u"Install", u"/usr"), static_cast<LONG>(ERROR_ACCESS_DENIED));
    RegCloseKey(key);
}

TEST_F(Registry, ClassesRootMergesUserOverMachine)
{
    // Machine-wide classes can be prepared only while the store is writable. It becomes read-only
    // again before the merged view is tested.
    registry::mapMachineStore(folder + "/machine.reg", true);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Classes\\.tif", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              0);
    setString(key, u"", u"Machine.Tiff");
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Classes\\.png", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              0);
    setString(key, u"", u"User.Png");
    RegCloseKey(key);
    registry::mapMachineStore(folder + "/machine.reg", false);

    // .png exists only for the user and .tif only for the machine, yet both appear in one sorted
    // list.
    EXPECT_EQ(subkeys(HKEY_CLASSES_ROOT), (std::vector<std::u16string>{u".png", u".tif"}));
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u".tif", 0, KEY_ALL_ACCESS, &key), 0);
    EXPECT_EQ(getString(key, u""), u"Machine.Tiff");
    // A change lands in the user's classes and hides the machine's value.
    ASSERT_EQ(setString(key, u"", u"Quillmarch.Tiff"), 0);
    EXPECT_EQ(getString(key, u""), u"Quillmarch.Tiff");
    RegCloseKey(key);
    // Read directly, the machine's key still has its old value, so the write went to the user's
    // store alone.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Classes\\.tif", 0, KEY_READ, &key), 0);
    EXPECT_EQ(getString(key, u""), u"Machine.Tiff");
    RegCloseKey(key);
}

TEST_F(Registry, TwoProcessesWritingAtOnceLoseNothing)
{
    HKEY key = nullptr;
    // The key is made before the fork, so both children open an existing key and compete only over
    // its values.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Race", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    RegCloseKey(key);
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child opens its own handle and leaves through _exit, so it never carries on with the
        // parent's test or runs its exit handlers.
        if (child == 0) {
            HKEY own = nullptr;
            RegOpenKeyExW(HKEY_CURRENT_USER, u"Race", 0, KEY_ALL_ACCESS, &own);
            // Each writer adds 60 values with two-digit names under its own letter: i = 37 gives
            // a37 in one process and b37 in the other, so the names never clash.
            for (int i = 0; i < 60; ++i) {
                const std::u16string name = (writer ? u"b" : u"a") + std::u16string(1, char16_t(u'0' + i / 10)) +
                                            std::u16string(1, char16_t(u'0' + i % 10));
                if (setString(own, name.c_str(), u"v") != 0)
                    ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Race", 0, KEY_READ, &key), 0);
    DWORD count = 0;
    for (DWORD i = 0;; ++i) {
        char16_t name[16];
        DWORD length = 16;
        if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        ++count;
    }
    // Two writers with 60 values each make 120. If either saved a stale copy of the store over the
    // other's work, some names would be gone.
    EXPECT_EQ(count, 120u);
    RegCloseKey(key);
}

TEST_F(Registry, ADamagedStoreIsNeverWrittenOver)
{
    // Puts a file with a broken value line where the user's store is kept, before the first
    // registry call of this test reads it.
    const std::string file = folder + "/HKEY_CURRENT_USER.reg";
    std::ofstream(file) << "QMREGISTRY 1\nK 0041\nV zz\n";
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              static_cast<LONG>(ERROR_ACCESS_DENIED));
    // A refused call isn't enough: the file must still hold exactly the same text, so that its
    // contents can be recovered by hand.
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str(), "QMREGISTRY 1\nK 0041\nV zz\n");
}

TEST(RegistryText, RoundTripsAnyNameAndRejectsDamage)
{
    registry::Key root;
    // Maps are keyed by the folded name, while the name field keeps the original spelling. Both
    // are set here because the tree is built without the registry calls.
    registry::Key& child = root.subkeys[u"A B"];
    child.name = u"a b";
    registry::Value value;
    // A line break, a backslash and half of a surrogate pair are hard cases for a line-based text
    // file. The last is not valid UTF-16, so a plain conversion to UTF-8 would lose it.
    value.name = std::u16string(u"line\nbreak\\slash") + char16_t(0xD800);
    value.type = 3;
    value.data = {0, 1, 255};
    child.values[registry::foldName(value.name)] = value;
    child.subkeys[u"EMPTY"].name = u"empty";
    const std::string text = registry::serialize(root);
    registry::Key back;
    ASSERT_TRUE(registry::parse(text, back));
    // Writing the parsed tree out again and comparing the text checks keys, names, types and data
    // in one go.
    EXPECT_EQ(registry::serialize(back), text);
    // In turn: another header number, hex cut short, a bad hex digit, a number too large for 32
    // bits, an unknown line kind, and a last line without its line break, as a write broken off
    // midway would leave.
    for (const char* damaged : {"QMREGISTRY 2\n", "QMREGISTRY 1\nK 004", "QMREGISTRY 1\nV - 1 - 0g\n",
                                "QMREGISTRY 1\nV - 99999999999 - -\n", "QMREGISTRY 1\nX -\n", "QMREGISTRY 1\nK 0041"})
        EXPECT_FALSE(registry::parse(damaged, back)) << damaged;
}

}  // namespace
