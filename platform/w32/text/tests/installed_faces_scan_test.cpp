// The installed faces are described on several threads; the list must be
// the one a single thread makes, in content and order, whatever the number.
#include "platform/w32/text/tests/font_pinning.h"

#include "platform/w32/core/user_state.h"
#include "platform/w32/text/installed_faces.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace w32::detail;

namespace {

const bool kFontsPinned = pinTestFonts();

auto fieldsOf(const InstalledFace& f)
{
    return std::tie(f.family, f.style, f.fullName, f.weight, f.italic, f.fixedPitch, f.fontType, f.outlineFlags,
                    f.charsets, f.codePages[0], f.codePages[1], f.unicodeRanges[0], f.unicodeRanges[1],
                    f.unicodeRanges[2], f.unicodeRanges[3], f.unitsPerEm, f.designCellHeight, f.designAverageWidth,
                    f.file, f.index);
}

}  // namespace

TEST(InstalledFacesScan, EveryNumberOfThreadsListsWhatOneThreadLists)
{
    ASSERT_TRUE(kFontsPinned);
    UserLock lock;
    const std::vector<InstalledFace> alone = scanInstalledFacesLocked(1);
    ASSERT_GT(alone.size(), 3u);
    for (int threads : {2, 3, 8, 64}) {
        const std::vector<InstalledFace> shared = scanInstalledFacesLocked(threads);
        ASSERT_EQ(shared.size(), alone.size()) << threads;
        for (size_t i = 0; i < alone.size(); ++i)
            EXPECT_TRUE(fieldsOf(shared[i]) == fieldsOf(alone[i])) << threads << " threads, face " << i;
    }
    // The kept list is one of those scans.
    ASSERT_EQ(installedFacesLocked().size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i)
        EXPECT_TRUE(fieldsOf(installedFacesLocked()[i]) == fieldsOf(alone[i])) << i;
}
