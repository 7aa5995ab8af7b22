// Thousands of random edits, the library's invariants checked after each.
#include "brushes/library/tests/library_test_support.h"

#include <gtest/gtest.h>

#include <random>

using kyString::IString;

namespace {

// Applies one randomly chosen edit per step and ignores its result, since refused edits must keep
// the invariants too. It refers to the library without owning it, so the library must outlive it.
class RandomEditor {
public:
    RandomEditor(ZnBrushLibrary& library, unsigned seed) : m_library(library), m_random(seed) {}

    // Gives 0 to count - 1, or -1 for an empty range, which callers pass on as "no group".
    int pick(int count) { return count <= 0 ? -1 : std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    // Any registered id, or an id nothing carries.
    int anyId()
    {
        const auto& map = m_library.commandMap();
        if (map.empty() || pick(10) == 0)
            return 9999;
        auto it = map.begin();
        std::advance(it, pick(static_cast<int>(map.size())));
        return it->first;
    }

    int anyGroup() { return pick(m_library.groupCount()); }

    void step()
    {
        int id = 0;
        switch (pick(11)) {
        case 0:
            // Still tries an add when the count equals the limit, so the call at the limit is
            // exercised as well.
            if (m_library.groupCount() <= ZnBrushLibrary::kMaxGroups) {
                int index;
                m_library.findOrAddGroup(IString(pick(2) ? u"" : u"Set 01"), index, pick(2) == 0);
            }
            break;
        case 1:
            // The check and the argument draw separate groups. Both are valid, because the group
            // count cannot change in between. The type runs from -1 to 23, so a negative type is
            // tried too.
            if (anyGroup() >= 0)
                m_library.newCustomBrushOfType(anyGroup(), pick(25) - 1, id);
            break;
        case 2:
            if (anyGroup() >= 0)
                m_library.copyBrushAsCustom(anyGroup(), id, anyId(), pick(2) == 0);
            break;
        case 3:
            // The draws inside one argument list happen in an order the compiler chooses, so the
            // same seed can give other edits elsewhere.
            m_library.duplicateBrush(anyId(), id, anyGroup(), pick(2) ? -1 : anyId(), pick(2) == 0, pick(2) == 0);
            break;
        case 4:
        case 5:
            // Two case labels make moves twice as likely as other edits; one move in three names
            // no group.
            m_library.moveBrush(anyId(), pick(3) ? anyGroup() : -1, pick(2) ? -1 : anyId());
            break;
        case 6:
            m_library.renameBrush(anyId(), IString(u"R<e>n&amed"));
            break;
        case 7:
            m_library.removeBrush(anyId());
            break;
        case 8:
            // Deletion comes up about once in 44 steps, so groups have time to fill.
            if (pick(4) == 0)
                m_library.deleteGroup(anyGroup());
            break;
        case 9:
            if (anyGroup() >= 0) {
                // This reference ends with the block, before the holders are counted, so the check
                // needs no outside holds.
                ZnBrushPresetRef imported = makeBrushPreset();
                imported->current() = m_library.brushForCommand(anyId());
                m_library.addBrushToGroup(anyGroup(), imported.get(), true);
            }
            break;
        case 10:
            // One step in 440, about nine resets in the whole run.
            if (pick(40) == 0)
                m_library.resetToDefaults();
            break;
        }
    }

private:
    ZnBrushLibrary& m_library;
    std::mt19937 m_random;
};

}  // namespace

TEST(BrushLibraryRandomEdits, InvariantsHoldAfterEveryStep)
{
    // Declared before the library so that it is installed first and destroyed last.
    RecordingCatalogue catalogue;
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    library.buildDefaultQuickGroup();
    library.registerMarkingMenuItems();
    RandomEditor editor(library, 20261217u);
    for (int step = 0; step < 4000; ++step) {
        editor.step();
        SCOPED_TRACE(step);
        expectLibraryConsistent(library);
        ASSERT_EQ(catalogue.customIds(), customIdsInGroups(library));
        // Non-fatal failures do not stop the loop by themselves; without this, one broken step
        // could be reported thousands of times.
        if (::testing::Test::HasFailure())
            break;
    }
    // Shows that the run did hand out custom ids.
    EXPECT_GT(library.nextCustomId(), ZnBrushLibrary::kFirstCustomId);
}
