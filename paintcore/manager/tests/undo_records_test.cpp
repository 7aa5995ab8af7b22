/*
 * Tests the undo records themselves: strokes, combos of records and whole-stack records. A stroke
 * record puts a new image into the layer, seeded with the old one, so undo and redo swap images,
 * and successive strokes form a chain of seeds that archiving shortens. Many tests call Undo, Redo
 * and Archive on the record directly, without a queue, which lets them reach states out of the
 * usual order. Records are held by RefPtr, so they outlive the database that archives them.
 */
#include "paintcore/manager/tests/undo_fixture.h"

namespace paintcore {
namespace {

constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kBlue = 0xffff0000u;

TEST(IdListTest, IdsAndNames)
{
    IdList list("name");
    EXPECT_FALSE(list.HasId("a"));
    list.AddId("a");
    list.AddId("b");
    // Repeats are kept, and AddIds below copies them in order.
    list.AddId("a");
    EXPECT_TRUE(list.HasId("b"));
    // Ids are compared with regard to case, and a null id matches nothing.
    EXPECT_FALSE(list.HasId("B"));
    EXPECT_FALSE(list.HasId(nullptr));
    EXPECT_TRUE(list.NameEquals("name"));
    EXPECT_FALSE(list.NameEquals(nullptr));
    IdList copy("other");
    copy.AddIds(list);
    EXPECT_EQ(copy.GetIds(), (std::vector<std::string>{"a", "b", "a"}));
    // A name of 200 characters is cut to 127.
    IdList longName(std::string(200, 'x').c_str());
    EXPECT_EQ(std::string(longName.GetName()).size(), 127u);
}

using StrokeRecordTest = UndoTest;

TEST_F(StrokeRecordTest, ARecordCopiesNoPixelsAndAnswersToItsClasses)
{
    // The returned record is dropped at once; what matters here is the red box it leaves in the
    // layer.
    Stroke(layerA, 0, kRed);
    manager.EndEdit();
    // Counted after painting, so a difference could come only from making the record.
    const int pages = ResidentPages();
    ky::RefPtr<PntUndoStroke> record = Record(layerA);
    EXPECT_EQ(ResidentPages(), pages);
    EXPECT_EQ(record->GetIds(), (std::vector<std::string>{"SidOper", "SidLS", "SidLayer", "SidStroke"}));
    // The layer now shows the record's new image, and the red pixel is still read through it
    // although no page was added.
    EXPECT_EQ(LayerOf(layerA)->GetColorImage(), record->GetNewImage());
    EXPECT_EQ(Pixel(layerA, 5, 5), kRed);
    EXPECT_EQ(record->GetMemorySize(), 200 + 1108);
    EXPECT_GT(record->GetHandle(), 0);
    // Handles count up by one, so no other record may be made between these two.
    EXPECT_EQ(Record(layerA)->GetHandle(), record->GetHandle() + 1);
}

TEST_F(StrokeRecordTest, UndoAndRedoSwapImagesAndOffsets)
{
    Layer* layer = LayerOf(layerA);
    // Taken before the stroke, since making the record replaces the layer's colour image.
    ilImage* before = layer->GetColorImage();
    ky::RefPtr<PntUndoStroke> record = Stroke(layerA, 0, kRed);
    // Moved after the record was made: undo has to bring back offset 0, and redo the offset found
    // at the time of the undo.
    layer->SetOffset(3.7f, -2.7f);
    host.clearCalls();
    uint8_t redraw = 0;
    record->Undo(&redraw);
    EXPECT_EQ(redraw, 1);
    EXPECT_TRUE(record->IsUndone());
    EXPECT_EQ(layer->GetColorImage(), before);
    EXPECT_EQ(Pixel(layerA, 5, 5), 0u);
    float x = 0, y = 0;
    layer->GetOffsetF(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(host.countCalls("stackChanged"), 0);

    // Reset by hand, so that the 1 below can come only from the redo.
    manager.filteredSourceDirty = 0;
    record->Redo(nullptr);
    EXPECT_FALSE(record->IsUndone());
    EXPECT_EQ(manager.filteredSourceDirty, 1);
    EXPECT_EQ(Pixel(layerA, 5, 5), kRed);
    layer->GetOffsetF(&x, &y);
    EXPECT_EQ(x, 3.0f);  // whole pixels, toward zero
    EXPECT_EQ(y, -2.0f);
    EXPECT_EQ(manager.GetCurrentStackIndex(), 0);
}

TEST_F(StrokeRecordTest, ARecordOfAReplacedStackChangesNothing)
{
    ky::RefPtr<PntUndoStroke> record = Stroke(layerA, 0, kRed);
    // The record still refers to the old stack, which no longer stands in the slot. release()
    // gives up the hold that PushStackUndo hands to its caller.
    manager.PushStackUndo(-2, false)->release();  // the slot now holds a copy
    uint8_t redraw = 0;
    record->Undo(&redraw);
    EXPECT_EQ(redraw, 0);
    // The record counts as undone although it changed nothing and asked for no redraw.
    EXPECT_TRUE(record->IsUndone());
}

TEST_F(StrokeRecordTest, ArchivingTheOlderOfTwoFoldsItIntoTheFirstImage)
{
    PntUndoDatabase database;
    ilImage* first = LayerOf(layerA)->GetColorImage();
    ky::RefPtr<PntUndoStroke> older = Stroke(layerA, 0, kRed);
    // The chain is now first, older's new image, newer's new image, each the seed of the next.
    ky::RefPtr<PntUndoStroke> newer = Stroke(layerA, 20, kBlue);
    database.Push(older.get());
    database.Push(newer.get());
    ::testing::internal::CaptureStdout();
    // Archiving older writes its red box into first and makes first the seed of newer's image.
    // Newer has no successor and stays as it is, so the blue box at x = 20 does not reach first.
    database.ArchiveAll();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    auto* newImage = static_cast<ilSIDImage*>(newer->GetNewImage());
    EXPECT_EQ(newImage->getSeedImage(), first);
    EXPECT_EQ(PixelAt(first, 5, 5), kRed);
    EXPECT_EQ(PixelAt(first, 25, 5), 0u);
    EXPECT_EQ(Pixel(layerA, 25, 5), kBlue);
    // From here on, newer has to undo and redo without the older record.
    older = nullptr;

    newer->Undo(nullptr);
    EXPECT_EQ(Pixel(layerA, 5, 5), kRed);
    EXPECT_EQ(Pixel(layerA, 25, 5), 0u);
    newer->Redo(nullptr);
    EXPECT_EQ(Pixel(layerA, 25, 5), kBlue);
}

TEST_F(StrokeRecordTest, ArchivingAnUndoneRecordOrOneWithoutSuccessorDoesNothing)
{
    const int layerB = AddLayer();
    PntUndoDatabase database;
    ky::RefPtr<PntUndoStroke> onA = Stroke(layerA, 0, kRed);
    ky::RefPtr<PntUndoStroke> onB = Stroke(layerB, 0, kBlue);
    database.Push(onA.get());
    database.Push(onB.get());
    // Called directly rather than through ArchiveAll, so both records stay in the database for the
    // search for a successor.
    onA->Archive(database);  // B's record is no successor
    EXPECT_EQ(static_cast<ilSIDImage*>(onB->GetNewImage())->getSeedImage() != nullptr, true);
    EXPECT_EQ(Pixel(layerA, 5, 5), kRed);

    ky::RefPtr<PntUndoStroke> again = Stroke(layerA, 20, kBlue);
    database.Push(again.get());
    // Undone out of order, past the newer record, to get an undone record that does have a
    // successor.
    onA->Undo(nullptr);
    ilImage* seedBefore = static_cast<ilSIDImage*>(again->GetNewImage())->getSeedImage();
    onA->Archive(database);
    EXPECT_EQ(static_cast<ilSIDImage*>(again->GetNewImage())->getSeedImage(), seedBefore);
}

TEST_F(StrokeRecordTest, ABrokenChainIsReportedAndCleared)
{
    PntUndoDatabase database;
    ky::RefPtr<PntUndoStroke> older = Stroke(layerA, 0, kRed);
    // Something outside the records replaced the layer's image.
    Layer* layer = LayerOf(layerA);
    ilImageRef foreign(NewSmartImage(4, 0));
    layer->SetColorImage(foreign.get());
    // This record's image is seeded with the foreign one and not with older's new image, so the
    // two records no longer join up.
    ky::RefPtr<PntUndoStroke> newer = Stroke(layerA, 20, kBlue);
    database.Push(older.get());
    database.Push(newer.get());
    ::testing::internal::CaptureStdout();
    older->Archive(database);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "PaintCore:Undo:Broken ilImage Chain\n");
    // The red box is gone from older's image: on a broken chain the image is cleared, not folded.
    EXPECT_EQ(PixelAt(older->GetNewImage(), 5, 5), 0u);
}

using MatchingTest = UndoTest;

TEST_F(MatchingTest, RecordsMatchByClassIdAndTarget)
{
    const int layerB = AddLayer();
    ky::RefPtr<PntUndoStroke> a1 = Record(layerA);
    ky::RefPtr<PntUndoStroke> a2 = Record(layerA);
    ky::RefPtr<PntUndoStroke> b = Record(layerB);
    // The result is the matching record itself, not a flag.
    EXPECT_EQ(a1->MatchOper(a2.get()), a2.get());
    EXPECT_EQ(a1->MatchOper(b.get()), nullptr);
    EXPECT_EQ(a1->MatchOper(nullptr), nullptr);

    ky::RefPtr<PntUndoLayerStack> stackRecord(
        new PntUndoLayerStack(&manager, -2, -2, &Stack(), LayerOf(layerA), "SidLayerStack"));
    EXPECT_EQ(a1->MatchOper(stackRecord.get()), nullptr);

    // A combo is searched child by child: the stack record and the record of layer B are passed
    // over, and a2 is returned rather than the combo.
    ky::RefPtr<PntUndoCombo> combo(new PntUndoCombo({stackRecord.get(), b.get(), a2.get()}, "SidCombo"));
    EXPECT_EQ(a1->MatchOper(combo.get()), a2.get());
}

using ComboTest = UndoTest;

// A record that writes down its steps.
class ScriptRecord : public PntUndoOper {
public:
    // The name serves as an id as well, and callers pass the text of a temporary string, so the
    // base has to keep its own copy.
    ScriptRecord(const char* name, std::vector<std::string>* log) : PntUndoOper(name), log(log) {}
    void Undo(uint8_t*) override { log->push_back(std::string("undo ") + GetName()); }
    void Redo(uint8_t*) override { log->push_back(std::string("redo ") + GetName()); }
    void Archive(PntUndoDatabase&) override { log->push_back(std::string("archive ") + GetName()); }
    std::vector<std::string>* log;
};

TEST_F(ComboTest, UndoRunsForwardRedoBackwardAndNestingIsDropped)
{
    std::vector<std::string> log;
    ky::RefPtr<PntUndoOper> a(new ScriptRecord("a", &log)), b(new ScriptRecord("b", &log));
    ky::RefPtr<PntUndoCombo> inner(new PntUndoCombo(nullptr, nullptr, nullptr, nullptr, nullptr, "SidCombo"));
    EXPECT_EQ(inner->GetIds(), (std::vector<std::string>{"SidOper", "SidCombo"}));
    EXPECT_EQ(inner->GetChildCount(), 0);

    // Null slots are skipped, and the empty inner combo adds neither a child step nor an id.
    ky::RefPtr<PntUndoCombo> combo(new PntUndoCombo(a.get(), inner.get(), b.get(), nullptr, nullptr, "SidCombo"));
    EXPECT_EQ(combo->GetIds(), (std::vector<std::string>{"SidOper", "SidCombo", "a", "b"}));
    PntUndoDatabase database;
    // Undo runs from the first child to the last, so children have to be given latest change
    // first. Redo goes the other way, and archiving runs in list order again.
    combo->Undo(nullptr);
    combo->Redo(nullptr);
    combo->Archive(database);
    EXPECT_EQ(log, (std::vector<std::string>{"undo a", "undo b", "redo b", "redo a", "archive a", "archive b"}));
}

TEST_F(ComboTest, AComboGrowsPastFiveChildren)
{
    std::vector<std::string> log;
    ky::RefPtr<PntUndoCombo> combo(new PntUndoCombo({}, "SidCombo"));
    std::vector<ky::RefPtr<PntUndoOper>> records;
    for (int i = 0; i < 12; ++i) {
        // The vector keeps a hold on each record besides whatever the combo keeps.
        records.emplace_back(new ScriptRecord(std::to_string(i).c_str(), &log));
        combo->Add(records.back().get());
    }
    EXPECT_EQ(combo->GetChildCount(), 12);
    combo->Undo(nullptr);
    EXPECT_EQ(log.size(), 12u);
    EXPECT_EQ(log.back(), "undo 11");
}

TEST_F(ComboTest, MemoryOfAComboOfTwoStrokes)
{
    ky::RefPtr<PntUndoStroke> first = Record(layerA);
    ky::RefPtr<PntUndoStroke> second = Record(layerA);
    // The second record was made on top of the first, so it comes first in the list.
    ky::RefPtr<PntUndoCombo> combo(new PntUndoCombo({second.get(), first.get()}, "SidCombo"));
    // This is 164 more than two stroke records at the 1308 an earlier test expects for one.
    EXPECT_EQ(combo->GetMemorySize(), 2780);
    ky::RefPtr<PntUndoLayerStack> stackRecord(
        new PntUndoLayerStack(&manager, -2, -2, &Stack(), LayerOf(layerA), "SidLayerStack"));
    EXPECT_EQ(stackRecord->GetMemorySize(), 176 + 1756);
}

using StackRecordTest = UndoTest;

TEST_F(StackRecordTest, UndoAndRedoSwapTheStackOnlyWhenTheHostConfirms)
{
    LayerStack* before = &Stack();
    // The record arrives with a hold for the caller and the RefPtr adds its own, hence the release
    // below.
    ky::RefPtr<PntUndoLayerStack> record(manager.PushStackUndo(-2, false));
    record->release();  // the RefPtr holds it now
    LayerStack* copy = &Stack();
    ASSERT_NE(copy, before);
    EXPECT_EQ(record->GetStackCopy(), copy);
    // Changes the copy alone, so the layer count tells the stacks apart: 2 in the copy, 1 in the
    // original.
    copy->AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    EXPECT_EQ(copy->GetLayerCount(), 2);

    // When the host says no, undo stops after the question: the copy stays in the slot and no
    // change is reported. The same record can still be undone later, as the next block shows.
    host.confirmsStackView = false;
    host.clearCalls();
    record->Undo(nullptr);
    EXPECT_EQ(&Stack(), copy);
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"isCurrentStackView(0)"}));

    host.confirmsStackView = true;
    host.clearCalls();
    record->Undo(nullptr);
    EXPECT_EQ(&Stack(), before);
    EXPECT_EQ(Stack().GetLayerCount(), 1);
    EXPECT_EQ(host.countCalls("stackChanged"), 1);

    uint8_t redraw = 0;
    record->Redo(&redraw);
    EXPECT_EQ(redraw, 1);
    EXPECT_EQ(&Stack(), copy);
}

}  // namespace
}  // namespace paintcore
