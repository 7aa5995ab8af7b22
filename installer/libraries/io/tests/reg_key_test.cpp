/*
 * Exercises the registry key wrapper against a store kept in files, so keys and values can be
 * checked without a real registry. The fixture points the store at a temporary folder before each
 * test and undoes the machine store mapping afterwards. The tests then write through one key
 * object and read back through another, which shows that the data went through the store and not
 * just through the object. The last test does the same from two processes at once.
 */
#include "installer/libraries/io/reg_key.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

using namespace w32;

namespace {

// Each test has a store folder of its own, with the machine store writable
// as a per-user install maps it.
class RegKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        // The environment and the scope mapping belong to the whole process, so they are set again
        // for every test, each time with the new folder.
        setenv("QM_REGISTRY_DIR", folder_.path().toUtf8().constData(), 1);
        kycMapInstallScope(false);
    }
    // The empty folder ends the mapping before folder_ is destroyed and its directory removed, so
    // no mapping to a deleted folder outlives the test.
    void TearDown() override { registry::mapMachineStore(std::string(), false); }

private:
    QTemporaryDir folder_;
};

// Opens without creating, so asking about a key cannot bring it into being.
bool exists(HKEY root, const QString& path)
{
    TRegKey key(root, path);
    return key.open() == 0;
}

}  // namespace

TEST_F(RegKeyTest, ValuesRoundTrip)
{
    TRegKey key(HKEY_LOCAL_MACHINE, "SOFTWARE\\Varnholt\\Quill");
    ASSERT_EQ(key.openOrCreate(), 0);
    ASSERT_EQ(key.writeString("Path", "0123456789"), 0);
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExW(key.handle(), u"Path", nullptr, &type, nullptr, &size), 0);
    // Sizes are in bytes of UTF-16 and include the terminator: (10 characters + 1) * 2 = 22.
    EXPECT_EQ(size, 22u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(key.longestValueData(), 22);
    ASSERT_EQ(key.writeDword("Count", 7), 0);
    ASSERT_EQ(key.writeBinary("Blob", QByteArray("a\0b", 3)), 0);

    // The other letter case must find the same key, as key names ignore case.
    TRegKey reader(HKEY_LOCAL_MACHINE, "software\\varnholt\\quill");
    ASSERT_EQ(reader.open(), 0);
    EXPECT_EQ(reader.valueCount(), 3);
    QString text = "unchanged";
    // A limit of 4 is too small for this value; the read must fail and leave the text as it was.
    EXPECT_EQ(reader.readString("Path", text, 4), static_cast<long>(ERROR_MORE_DATA));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(reader.readString("Path", text), 0);
    EXPECT_EQ(text, "0123456789");
    quint32 count = 0;
    EXPECT_EQ(reader.readDword("Count", count), 0);
    EXPECT_EQ(count, 7u);
    QByteArray blob;
    EXPECT_EQ(reader.readBinary("Blob", blob, 16), 0);
    // The length of 3 is given explicitly because the zero byte in the middle would otherwise end
    // the data at "a".
    EXPECT_EQ(blob, QByteArray("a\0b", 3));
    EXPECT_EQ(reader.readString("Missing", text), static_cast<long>(ERROR_FILE_NOT_FOUND));
    // A key opened for reading does not change the store.
    EXPECT_EQ(reader.writeString("Path", "x"), static_cast<long>(ERROR_ACCESS_DENIED));

    EXPECT_EQ(key.deleteAllValues(), 0);
    EXPECT_EQ(key.enumValue(0, text), static_cast<long>(ERROR_NO_MORE_ITEMS));
}

TEST_F(RegKeyTest, CreatePathMakesEachLevel)
{
    TRegKey base(HKEY_CURRENT_USER, "Software");
    ASSERT_EQ(base.openOrCreate(), 0);
    TRegKey out;
    // Leading and doubled backslashes make no level of their own, so this path means A\B\C. The
    // out key is only pointed at the last level and must still be opened by the caller.
    ASSERT_EQ(base.createPath("\\A\\\\B\\C", out), 0);
    EXPECT_FALSE(out.isOpen());
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\A\\B\\C"));
    ASSERT_EQ(out.openOrCreate(), 0);
    EXPECT_EQ(out.writeString("v", "1"), 0);
    EXPECT_EQ(base.createPath("", out), 0);
}

TEST_F(RegKeyTest, DeletingTrees)
{
    TRegKey base(HKEY_LOCAL_MACHINE, "SOFTWARE");
    ASSERT_EQ(base.openOrCreate(), 0);
    TRegKey out;
    ASSERT_EQ(base.createPath("Product\\One\\Two", out), 0);
    ASSERT_EQ(base.createPath("Product\\Three", out), 0);
    ASSERT_EQ(base.createPath("Other", out), 0);

    TRegKey machine(HKEY_LOCAL_MACHINE, "");
    machine.deleteRecursive();  // a root is never deleted
    EXPECT_TRUE(exists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Product\\One\\Two"));

    // An empty name must be refused, as it would otherwise mean the base key itself.
    EXPECT_FALSE(base.deleteTree(""));
    EXPECT_TRUE(base.deleteTree("Product"));
    EXPECT_FALSE(exists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Product"));
    EXPECT_TRUE(exists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other"));
    QString name;
    TRegKey software(HKEY_LOCAL_MACHINE, "SOFTWARE");
    ASSERT_EQ(software.open(), 0);
    EXPECT_EQ(software.subkeyCount(), 1);
    EXPECT_EQ(software.enumSubkey(0, name), 0);
    EXPECT_EQ(name, "Other");
}

TEST_F(RegKeyTest, PerUserScopeKeepsTheMachineKeysInTheUserFolder)
{
    TRegKey machine(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared");
    ASSERT_EQ(machine.openOrCreate(), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(registry::storeFolder()) + "/HKEY_LOCAL_MACHINE.user.reg"));
    // Without the mapping the same path no longer leads to the user's file, which proves the key
    // was kept there.
    registry::mapMachineStore(std::string(), false);
    EXPECT_FALSE(exists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared"));
}

TEST_F(RegKeyTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kValues = 150;
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = fork();
        ASSERT_GE(children[writer], 0);
        if (children[writer] == 0) {
            // Each writer has a key of its own, but both lie under the same root and so share one
            // store; a write based on stale contents would drop the other's values.
            TRegKey key(HKEY_LOCAL_MACHINE, QString("SOFTWARE\\Writer%1").arg(writer));
            bool ok = key.openOrCreate() == 0;
            for (int i = 0; ok && i < kValues; ++i)
                ok = key.writeDword(QString("v%1").arg(i), i) == 0;
            // _exit() keeps the child from returning into the test runner, where it would go on
            // with the remaining tests. The exit status carries its result, since a failed
            // expectation in the child would not reach the parent.
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int writer = 0; writer < 2; ++writer) {
        TRegKey key(HKEY_LOCAL_MACHINE, QString("SOFTWARE\\Writer%1").arg(writer));
        ASSERT_EQ(key.open(), 0);
        EXPECT_EQ(key.valueCount(), kValues);
    }
}
