/*
 * Runs stored fuzz inputs through the fuzz entry points as ordinary tests. Each test names a
 * target and its entry, and replay returns how many files it fed in, so the lower bounds checked
 * here show that inputs were really found.
 */
#include "penfiles/fuzz/fuzz_entries.h"

#include "penfiles_test_support.h"

#include <dirent.h>

using namespace penfiles_test;

namespace {

const std::string kFuzz = QM_PENFILES_FUZZ_DIR;

// Every file of the target's seeds and past crashers.
size_t replay(const std::string& target, int (*entry)(const uint8_t*, size_t))
{
    size_t count = 0;
    for (const std::string& folder : {kFuzz + "/seeds/" + target, kFuzz + "/crashers/" + target}) {
        DIR* dir = ::opendir(folder.c_str());
        // A folder that cannot be opened just adds nothing to the count.
        if (!dir)
            continue;
        while (dirent* entry_ = ::readdir(dir)) {
            // Passes over "." and ".." as well as hidden files.
            if (entry_->d_name[0] == '.')
                continue;
            std::string bytes = readFile(folder + "/" + entry_->d_name);
            entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

} // namespace

TEST(FuzzSeeds, WpiParserReplaysEverySeed)
{
    EXPECT_GT(replay("wpi", penfiles_fuzz::fuzzWpiParser), 20u);
}

TEST(FuzzSeeds, WacReaderReplaysEverySeed)
{
    EXPECT_GE(replay("wac", penfiles_fuzz::fuzzWacReader), 2u);
}
