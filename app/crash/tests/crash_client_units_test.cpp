/*
 * Checks the building blocks of crash reporting: the choice of a language folder, the statistics
 * file, a text formatter over a fixed buffer and the lookup of a code address among the loaded
 * modules. Tests that touch preferences or files create a PrivateEnvironment first and write below
 * its root. Bad input is tried beside good input, such as a value that does not parse, a counter
 * at its limit and a buffer that is too small.
 */
#include "app/crash/module_table.h"
#include "app/crash/session_statistics.h"
#include "app/crash/signal_safe_text.h"
#include "app/crash/zn_drx_info.h"
#include "app/preferences/app_preference_keys.h"
#include "app/services/locale_manager.h"
#include "app/testing/private_environment.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

TEST(ReporterLanguage, FolderFollowsTheLanguageId)
{
    // The last three ids have no case of their own. 0 is what localeId() gives while there is no
    // locale manager, so it has to end at a usable folder too.
    const std::pair<int, const char*> cases[] = {{1028, "zh_TW"}, {1031, "de_DE"}, {1036, "fr_FR"}, {1040, "it_IT"},
                                                 {1041, "ja_JP"}, {1042, "ko_KR"}, {2052, "zh_CN"}, {3082, "es_ES"},
                                                 {1033, "en_US"}, {2057, "en_US"}, {0, "en_US"}};
    for (const auto& [id, folder] : cases)
        EXPECT_STREQ(reporterLanguageFolder(id), folder) << id;
}

TEST(ReporterLanguage, ResourcePathUsesTheCurrentLanguage)
{
    PrivateEnvironment home;
    *kyUserPreferenceUInt::valueFor(kLanguageId) = 1031;
    ZnLocaleManager::instance();
    ZnWinDRXInfo info;
    EXPECT_EQ(info.localeId(), 1031);
    EXPECT_EQ(info.resourcePath(), info.programFolder() + "DRX/de_DE/");
    // The same info object must now answer differently: the path is built anew at each call, and
    // 2057 falls to the English default.
    ZnLocaleManager::instance()->storeLanguageId(2057);
    EXPECT_EQ(info.resourcePath(), info.programFolder() + "DRX/en_US/");
}

TEST(SessionStatistics, ReadingStopsAtTheFirstValueThatDoesNotParse)
{
    PrivateEnvironment home;
    const std::string path = home.root() + "/DRXConfigure";
    // The third line is well formed but comes after the bad one, so its 5 must not arrive. A bad
    // value still lets read() return true; a missing file does not.
    std::ofstream(path) << "CrashCount=3\nSessionStartCount=seven\nCleanCloseCount=5\n";
    kyDRX::SessionStatistics statistics;
    EXPECT_TRUE(statistics.read(path));
    EXPECT_EQ(statistics.crashCount, 3);
    EXPECT_EQ(statistics.sessionStartCount, 0);
    EXPECT_EQ(statistics.cleanCloseCount, 0);
    EXPECT_FALSE(statistics.read(home.root() + "/missing"));
}

TEST(SessionStatistics, CountsAndTimesAtTheirLargestStayThere)
{
    PrivateEnvironment home;
    const std::string path = home.root() + "/DRXConfigure";
    std::ofstream(path) << "CrashCount=2147483647\nSessionStartCount=2147483647\nCleanCloseCount=2147483647\n"
                           "UpTime=9223372036854775807\nCalUpTime=9223372036854775807\n";
    kyDRX::SessionStatistics statistics;
    ASSERT_TRUE(statistics.read(path));
    // As reading stops at the first bad value, the last field having arrived shows that the four
    // before it were parsed as well.
    ASSERT_EQ(statistics.calendarUpTime, INT64_MAX);
    kyDRX::SessionStatistics::countOne(statistics.crashCount);
    kyDRX::SessionStatistics::countOne(statistics.sessionStartCount);
    EXPECT_EQ(statistics.crashCount, INT32_MAX);
    EXPECT_EQ(statistics.sessionStartCount, INT32_MAX);
    // Adding elapsed time to these totals must not pass INT64_MAX, as signed overflow is
    // undefined.
    statistics.startSession();
    statistics.updateUpTime();
    EXPECT_EQ(statistics.upTime, INT64_MAX);
    EXPECT_EQ(statistics.calendarUpTime, INT64_MAX);
    std::int32_t count = 41;
    kyDRX::SessionStatistics::countOne(count);
    EXPECT_EQ(count, 42);
}

TEST(SessionStatistics, WrittenFileReadsBack)
{
    PrivateEnvironment home;
    kyDRX::SessionStatistics written;
    written.setPath(home.root() + "/DRXConfigure");
    written.crashCount = 2;
    written.sessionStartCount = 9;
    written.cleanCloseCount = 7;
    // Both times exceed 32 bits, so a cut to a narrower type on the way out or back would show.
    written.upTime = 123456789012LL;
    written.calendarUpTime = 987654321098LL;
    ASSERT_TRUE(written.write());
    kyDRX::SessionStatistics read;
    ASSERT_TRUE(read.read(written.path()));
    EXPECT_EQ(read.crashCount, 2);
    EXPECT_EQ(read.sessionStartCount, 9);
    EXPECT_EQ(read.cleanCloseCount, 7);
    EXPECT_EQ(read.upTime, 123456789012LL);
    EXPECT_EQ(read.calendarUpTime, 987654321098LL);
}

TEST(SignalSafeText, FormatsNumbersAndCutsWhatDoesNotFit)
{
    char buffer[64];
    kyDRX::SignalSafeText text(buffer, sizeof buffer);
    // The width given to hex() is a minimum: 1A2B is padded to eight digits, while the ten digits
    // of 123456789A are all kept.
    text.decimal(-42).text(" ").decimal(INT64_MAX).text(" ").hex(0x1A2B, 8).text(" ").hex(0x123456789AULL, 8);
    EXPECT_STREQ(text.c_str(), "-42 9223372036854775807 00001A2B 123456789A");
    // Six bytes hold five characters and the terminating zero.
    char small[6];
    kyDRX::SignalSafeText cut(small, sizeof small);
    cut.text("abcdefgh");
    EXPECT_STREQ(cut.c_str(), "abcde");
}

__attribute__((noinline)) int moduleProbe() { return 7; }

TEST(ModuleTable, NamesTheProgramForItsOwnCode)
{
    kyDRX::ModuleTable modules;
    modules.capture();
    EXPECT_GT(modules.size(), 1u);
    kyDRX::ModuleAddress where{};
    ASSERT_TRUE(modules.find(reinterpret_cast<std::uintptr_t>(&moduleProbe), where));
    char self[4096];
    // readlink() writes no terminator, so one byte is held back for the zero added below.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    EXPECT_STREQ(where.path, self);
    EXPECT_GE(where.segment, 1u);
    EXPECT_FALSE(modules.find(0, where));
}

}  // namespace
