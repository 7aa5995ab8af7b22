/*
 * Checks which stamps share one dab image in StampImageCache, how recency and the budget decide
 * what stays, and when a remembered entry may be reused. Most tests run on a cache owned by the
 * fixture and compare entries by address, so a hit shows as the same pointer and a miss as
 * another. The last test works on the shared cache behind GetStampImageCache and therefore has to
 * put its budget back.
 */
#include "paintcore/stamps/stamp_image_cache.h"

#include <gtest/gtest.h>

using namespace paintcore;

namespace {

// Keeps one reference to a stamp for the length of a scope. Use it as a local and do not copy it,
// because a copy would release a reference it never took.
struct StampHolder {
    Stamp* stamp = new Stamp;
    StampHolder() { stamp->Ref(); }
    ~StampHolder() { stamp->Unref(); }
    Stamp* operator->() const { return stamp; }
    Stamp& operator*() const { return *stamp; }
};

class StampImageCacheTest : public testing::Test {
protected:
    // Runs after the test body's holders are gone, so entries in the cache outlive the stamps they
    // were looked up with.
    void TearDown() override { cache.Clear(); }
    StampImageCache cache;
};

TEST_F(StampImageCacheTest, NearbyRotationsShareAKey)
{
    StampHolder a, b;
    a->SetAspect(0.5f);
    b->SetAspect(0.5f);
    b->SetRotation(1);
    // One degree of turn and a different sub-pixel fraction still give a matching key.
    EXPECT_TRUE(MakeStampImageKey(*a, 0, 0, true).Matches(MakeStampImageKey(*b, 0.5f, 0.5f, true)));

    a->SetRotation(44);
    b->SetRotation(45);
    StampImageEntry* first = cache.Lookup(*a, 0, 0);
    EXPECT_EQ(cache.Lookup(*b, 0, 0), first);
    EXPECT_EQ(cache.GetCount(), 1);
    b->SetRotation(50);
    EXPECT_NE(cache.Lookup(*b, 0, 0), first);
    EXPECT_EQ(cache.GetCount(), 2);
    // The list runs from the most recent entry to the oldest, so the new entry is put in front of
    // the earlier one.
    EXPECT_EQ(cache.GetHead()->next, first);
}

TEST_F(StampImageCacheTest, KeyEqualityRules)
{
    StampHolder a;
    const StampImageKey plain = MakeStampImageKey(*a, 0, 0, true);
    const StampImageKey painted = MakeStampImageKey(*a, 0, 0, false);
    // Matching is one-sided: a key made with true accepts one made with false, but not the other
    // way round. Swapping the two operands in a search would therefore change which entries it
    // finds.
    EXPECT_TRUE(plain.Matches(painted));
    EXPECT_TRUE(painted.Matches(plain) == false);
    EXPECT_TRUE(painted.Matches(painted));

    StampHolder b;
    b->SetOpacity(0.5f);
    EXPECT_FALSE(plain.Matches(MakeStampImageKey(*b, 0, 0, true)));
    // Each property is put back before the next one changes, so every mismatch below has a single
    // cause.
    b->SetOpacity(1);
    b->SetTexture(new ImagePaintObj(nullptr));
    EXPECT_FALSE(plain.Matches(MakeStampImageKey(*b, 0, 0, true)));
    b->SetTexture(nullptr);
    b->SetSize(5.0625f);
    EXPECT_FALSE(plain.Matches(MakeStampImageKey(*b, 0, 0, true)));
}

TEST_F(StampImageCacheTest, ColourAloneNeverMakesANewEntry)
{
    StampHolder red, blue;
    red->SetColor(1, 0, 0, 1);
    blue->SetColor(0, 0, 1, 1);
    StampImageEntry* entry = cache.Lookup(*red, 0, 0);
    EXPECT_EQ(entry->GetStamp()->GetPaintSource(), red->GetPaintSource());
    EXPECT_EQ(cache.Lookup(*blue, 0, 0), entry);
    EXPECT_EQ(cache.GetCount(), 1);
    // The hit for blue hands its paint to the entry that red created, so a caller still holding
    // that entry now sees blue.
    EXPECT_EQ(entry->GetStamp()->GetPaintSource(), blue->GetPaintSource());
    uint8_t pixel[4];
    ILStampImg& image = *entry->GetImage();
    // Reading a pixel shows that the image itself was repainted, not just the paint source
    // swapped.
    image.readTileBox(5, 5, 0, 1, 1, 1, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_GT(pixel[2], 250);
}

TEST_F(StampImageCacheTest, BudgetKeepsTheMostRecentEntries)
{
    // No entry fits a budget of 1, yet Lookup keeps the one it is about to return and drops the
    // others, so the count stays at 1.
    cache.SetBudget(1);
    StampHolder stamp;
    StampImageEntry* last = nullptr;
    for (float radius : {4.0f, 9.0f, 30.0f}) {
        stamp->SetSize(radius);
        last = cache.Lookup(*stamp, 0, 0);
        EXPECT_EQ(cache.GetCount(), 1);
        EXPECT_EQ(cache.GetBytes(), last->SizeInBytes());
    }
    EXPECT_EQ(cache.GetHead(), last);
    // Radius 30 gives a side of 2 * 30 + 1 = 61, the figure used in the size below, which comes to
    // 29008 bytes.
    EXPECT_EQ(last->GetStamp()->GetRadius(), 30.0f);

    // A 61 x 61 dab of four channels: pixels, tables and bookkeeping.
    EXPECT_EQ(last->SizeInBytes(), 61 * 61 * 4 + 12904 + 1024 + 196);

    cache.SetBudget(StampImageCache::kDefaultBudget);
    stamp->SetSize(31);
    cache.Lookup(*stamp, 0, 0);
    stamp->SetSize(30);
    // With room for both entries, size 30 is found behind size 31 and moved to the head instead of
    // being built again.
    EXPECT_EQ(cache.Lookup(*stamp, 0, 0), last);
    EXPECT_EQ(cache.GetHead(), last);
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(cache.GetBytes(), 0);
    EXPECT_EQ(cache.GetHead(), nullptr);
    EXPECT_NE(cache.Lookup(*stamp, 0, 0), nullptr);
}

TEST_F(StampImageCacheTest, RevisitServesTheLastAnswerUntilAnEntryLeaves)
{
    StampHolder stamp;
    StampImageEntry* first = cache.Lookup(*stamp, 0, 0);
    // An entry pointer is only worth keeping together with this count: while the count is
    // unchanged, nothing has left the cache and the pointer still holds.
    const uint32_t removals = cache.Removals();
    stamp->SetSize(12);
    StampImageEntry* other = cache.Lookup(*stamp, 0, 0);
    ASSERT_NE(other, first);
    // Taken again as Lookup takes it: to the head, with the stamp's paint.
    ImagePaintObj* paint = stamp->GetPaintSource();
    EXPECT_EQ(cache.Revisit(first, removals, *stamp), first);
    EXPECT_EQ(cache.GetHead(), first);
    EXPECT_EQ(first->GetStamp()->GetPaintSource(), paint);
    EXPECT_EQ(cache.Revisit(nullptr, removals, *stamp), nullptr);
    // Not while the stamp holds back its changes, nor after any eviction.
    stamp->BeginChanges();
    EXPECT_EQ(cache.Revisit(first, removals, *stamp), nullptr);
    stamp->EndChanges();
    cache.SetBudget(1);
    cache.Trim();
    EXPECT_NE(cache.Removals(), removals);
    // The entry may already be freed here, so Revisit has to refuse on the count alone, before it
    // reads through the pointer.
    EXPECT_EQ(cache.Revisit(first, removals, *stamp), nullptr);
    cache.SetBudget(StampImageCache::kDefaultBudget);
    StampImageEntry* again = cache.Lookup(*stamp, 0, 0);
    const uint32_t beforeClear = cache.Removals();
    EXPECT_EQ(cache.Revisit(again, beforeClear, *stamp), again);
    cache.Clear();
    // Clear has to move the count as well, or a cleared entry would be handed out again.
    EXPECT_EQ(cache.Revisit(again, beforeClear, *stamp), nullptr);
}

TEST(StampImageCacheBudget, OnlyPositiveBudgetsAreTaken)
{
    // Relies on earlier tests in the same process having restored the default budget; the count of
    // 2 below likewise needs the shared cache to start empty.
    const int32_t before = GetStampImageCacheBudget();
    EXPECT_EQ(before, StampImageCache::kDefaultBudget);
    SetStampImageCacheBudget(0);
    SetStampImageCacheBudget(-5);
    EXPECT_EQ(GetStampImageCacheBudget(), before);
    StampHolder stamp;
    GetStampImageCache().Lookup(*stamp, 0, 0);
    stamp->SetSize(20);
    GetStampImageCache().Lookup(*stamp, 0, 0);
    EXPECT_EQ(GetStampImageCache().GetCount(), 2);
    // Trimming to a new budget spares no entry.
    SetStampImageCacheBudget(1);
    EXPECT_EQ(GetStampImageCache().GetCount(), 0);
    EXPECT_EQ(GetStampImageCache().GetBytes(), 0);
    // Lookup leaves its entry in place even under a budget of 1, which gives ClearStampImageCache
    // something to remove.
    GetStampImageCache().Lookup(*stamp, 0, 0);
    ClearStampImageCache();
    EXPECT_EQ(GetStampImageCache().GetCount(), 0);
    SetStampImageCacheBudget(before);
}

}  // namespace
