// Opening a package probes it once per unchanged file: reopening the same
// package reuses the verdict, a changed one is probed again.
#include "platform/msi/msi_package_open.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A private folder, removed with what the test wrote into it.
struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/msi-open-XXXXXX";
        EXPECT_NE(nullptr, ::mkdtemp(&path[0]));
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
};

// Overwrites `target` in place (same inode) with a package from the samples.
void writePackage(const std::string& sample, const std::string& target)
{
    std::ifstream in(std::string(QM_MSI_PACKAGES) + "/" + sample, std::ios::binary);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    ASSERT_TRUE(in && out);
}

void setModified(const std::string& file, std::time_t when)
{
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, file.c_str(), times, 0));
}

// Whether the package opens, and how many probes that took.
struct Opened {
    bool database;
    std::size_t probes;
};

Opened open(const std::string& file)
{
    const std::size_t before = msi::packageProbeCount();
    GError* error = nullptr;
    LibmsiDatabase* database = msi::openPackageDatabase(file, &error);
    const Opened result{database != nullptr, msi::packageProbeCount() - before};
    if (database)
        g_object_unref(database);
    if (error)
        g_error_free(error);
    return result;
}

}  // namespace

TEST(PackageOpen, AnUnchangedPackageIsProbedOnce)
{
    const ScratchFolder folder;
    const std::string file = folder.path + "/product.msi";
    writePackage("product.msi", file);
    setModified(file, std::time(nullptr) - 3600);
    const Opened first = open(file);
    EXPECT_TRUE(first.database);
    EXPECT_EQ(1u, first.probes);
    const Opened second = open(file);
    EXPECT_TRUE(second.database);
    EXPECT_EQ(0u, second.probes);
}

TEST(PackageOpen, AChangedPackageIsProbedAgain)
{
    // Both samples have the same size: only the time tells them apart.
    const ScratchFolder folder;
    const std::string file = folder.path + "/package.msi";
    writePackage("climbing-folder.msi", file);
    setModified(file, std::time(nullptr) - 3600);
    EXPECT_TRUE(open(file).database);

    writePackage("damaged-columns.msi", file);
    setModified(file, std::time(nullptr) - 1800);
    const Opened changed = open(file);
    EXPECT_FALSE(changed.database);
    EXPECT_EQ(1u, changed.probes);
    // The refusal is remembered too.
    const Opened again = open(file);
    EXPECT_FALSE(again.database);
    EXPECT_EQ(0u, again.probes);
}

TEST(PackageOpen, AJustWrittenPackageIsProbedEveryTime)
{
    // Its time may not change when it is rewritten at once, so no verdict is
    // kept. A time ahead of the clock stands for "just now" without depending
    // on how fast the test runs.
    const ScratchFolder folder;
    const std::string file = folder.path + "/fresh.msi";
    writePackage("product.msi", file);
    setModified(file, std::time(nullptr) + 3600);
    EXPECT_EQ(1u, open(file).probes);
    EXPECT_EQ(1u, open(file).probes);
}

TEST(PackageOpen, ADamagedPackageIsRefusedWithoutALibraryMessage)
{
    const ScratchFolder folder;
    std::ifstream in(std::string(QM_MSI_PACKAGES) + "/product.msi", std::ios::binary);
    const std::string product((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(product.size(), 8192u);
    // The sector table and the directory of the compound file, cut or
    // overwritten, as a broken download or a bad disk leaves them.
    std::string cut = product.substr(0, product.size() / 2);
    std::string scribbled = product;
    for (std::size_t i = 512; i < scribbled.size(); i += 7)
        scribbled[i] = static_cast<char>(scribbled[i] ^ 0x5A);
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {{"cut.msi", cut}, {"scribbled.msi", scribbled}};
    for (const char* sample : {"damaged-columns.msi", "unreadable-stream.msi"}) {
        std::ifstream sampleIn(std::string(QM_MSI_PACKAGES) + "/" + sample, std::ios::binary);
        cases.push_back(
            {sample, std::string((std::istreambuf_iterator<char>(sampleIn)), std::istreambuf_iterator<char>())});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.path + "/" + c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        testing::internal::CaptureStderr();
        const Opened opened = open(file);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(opened.database);
        EXPECT_EQ(printed, "");
    }
}
