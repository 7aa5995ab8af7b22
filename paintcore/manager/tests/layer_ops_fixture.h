#pragma once

// A facade stack on the fake host with a bounded undo queue, layers added
// through the facade, and snapshots of everything an undo must bring back:
// the layer list with handles and properties, the pixels of every layer and
// of the selection, and the current layer.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/tests/facade_fixture.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/testing/refused_page_locks.h"

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace paintcore {

struct LayerState {
    int handle;
    std::string name;
    float opacity;
    bool visible;
    int blendMode;
    float x, y;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> stencil;
    bool operator==(const LayerState& o) const
    {
        return handle == o.handle && name == o.name && opacity == o.opacity && visible == o.visible &&
               blendMode == o.blendMode && x == o.x && y == o.y && pixels == o.pixels && stencil == o.stencil;
    }
};

struct StackState {
    std::vector<LayerState> layers;
    std::vector<uint32_t> selection;
    int currentHandle;
    bool operator==(const StackState& o) const
    {
        return layers == o.layers && selection == o.selection && currentHandle == o.currentHandle;
    }
};

class LayerOpsTest : public FacadeTest {
protected:
    // A margin around the 64 x 48 view: layers moved off the canvas keep
    // their pixels.
    static constexpr int kMargin = 16;

    void SetUp() override
    {
        ASSERT_EQ(manager.CreateLayerStack(nullptr), 0);
        queue.reset(new PntUndoQueue(queueLength));
        SetUndoDatabase(queue.get());
    }
    void TearDown() override { SetUndoDatabase(nullptr); }

    // The history keeps this many records; older ones are archived.
    int queueLength = 15;
    std::unique_ptr<PntUndoQueue> queue;

    // An ordinary layer added at the current one, with undo; its handle.
    int Add(uint8_t recordUndo = 1)
    {
        return manager.AddLayer(nullptr, nullptr, 0, 0, recordUndo, -2, 0, 0, 0, -2, 1, 0, 1);
    }

    LayerStack& Stack() { return *manager.GetCurrentLayerStack(); }
    Layer* LayerOf(int handle) { return Stack().FindLayerByHandle(handle); }
    void Paint(int handle, const ilTile& box, uint32_t word)
    {
        FillBoxWith(LayerOf(handle)->GetColorImage(), box, word);
    }
    uint32_t Pixel(int handle, int x, int y) { return PixelAt(LayerOf(handle)->GetColorImage(), x, y); }

    std::vector<std::string> RecordNames() const
    {
        std::vector<std::string> names;
        PntUndoDatabase* database = manager.GetUndoDatabase();
        for (int i = 0; i < database->GetCount(); ++i)
            names.push_back(database->GetRecord(i)->GetName());
        return names;
    }
    int RecordCount() const { return manager.GetUndoDatabase()->GetCount(); }
    // The handle of the newest record in the history, 0 when there is none:
    // it changes exactly when an edit records undo.
    int NewestRecord() const
    {
        PntUndoDatabase* database = manager.GetUndoDatabase();
        return database->GetCount() ? database->GetRecord(database->GetCount() - 1)->GetHandle() : 0;
    }

    bool Undo()
    {
        uint8_t redraw = 0;
        return static_cast<PntUndoQueue*>(manager.GetUndoDatabase())->Undo(&redraw);
    }
    bool Redo()
    {
        uint8_t redraw = 0;
        return static_cast<PntUndoQueue*>(manager.GetUndoDatabase())->Redo(&redraw);
    }

    // Refused page memory is memory short only when no page of the
    // pictures can be evicted to give its own: the pages of every layer's
    // picture and stencil, the selection's, and of the pictures they are
    // seeded by are held.
    // `also` names one more picture to hold.
    std::vector<SmartPage*> PinEveryLayer(ilImage* also = nullptr)
    {
        std::vector<ilImage*> images{also};
        for (Layer* layer = Stack().GetBottomLayer(); layer; layer = layer->GetAbove()) {
            images.push_back(layer->GetColorImage());
            images.push_back(layer->GetStencilImage());
        }
        if (Layer* selection = Stack().GetSelectionLayer())
            images.push_back(selection->GetColorImage());
        std::vector<SmartPage*> pinned;
        for (ilImage* image : images)
            for (; ilSmartImage* smart = ilSmartImage::isSmartImage(image); image = smart->getSeedImage())
                for (SmartPage* page : PinResidentPages(*smart))
                    pinned.push_back(page);
        return pinned;
    }
    // When set, the refusals below are of the n-th page lock of the
    // pictures these services made, with no page evicted to give its memory,
    // instead of page memory from the n-th allocation on: a way to reach a
    // refusal after the first pages an edit writes.
    paintcore_test::RefusedPageLocks* refusedLocks = nullptr;

    // Runs `run` with page memory refused from its n-th allocation on, for
    // n = 0, 1, ... until it answers true, and calls `refused` (n) after
    // each refusal; stops early when that answers false. Answers the number
    // of refusals.
    int RefuseMemoryUntilDone(const std::function<bool()>& run, const std::function<bool(int)>& refused,
                              ilImage* also = nullptr)
    {
        for (int n = 0; n < 10000; ++n) {
            std::vector<SmartPage*> pinned = PinEveryLayer(also);
            host.clearCalls();
            if (refusedLocks)
                refusedLocks->Arm(n);
            else
                SmartPageMemoryFailAfter(n, 1 << 30);
            const bool done = run();
            if (refusedLocks)
                refusedLocks->Arm(-1);
            else
                SmartPageMemoryFailAfter(0, 0);
            for (SmartPage* page : pinned)
                page->Unpin();
            if (done || !refused(n))
                return n;
        }
        return -1;
    }

    // Runs `run` with page memory refused from each allocation on in turn:
    // each refused run leaves the stack as it was, records nothing and tells
    // `told` once; the run that goes through changes the stack and, with
    // undo, records one step that undo takes back and redo puts again.
    void ExpectWholeOrUntouched(const std::function<bool()>& run, const std::string& told, bool undo,
                                int fewestRefusals)
    {
        const StackState before = Snapshot();
        const LayerStack* stack = &Stack();
        const int newest = NewestRecord();
        const int refusals = RefuseMemoryUntilDone(run, [&](int n) {
            EXPECT_EQ(&Stack(), stack) << n;
            EXPECT_TRUE(Snapshot() == before) << n;
            EXPECT_EQ(NewestRecord(), newest) << n;
            EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{"reportMessage(-1, -1, 16, " + told + ")"})
                << n;
            return !HasFailure();
        });
        EXPECT_GT(refusals, fewestRefusals);
        EXPECT_TRUE(Calls({"reportMessage"}).empty());
        const StackState after = Snapshot();
        EXPECT_FALSE(after == before);
        if (!undo) {
            EXPECT_EQ(NewestRecord(), newest);
            return;
        }
        EXPECT_NE(NewestRecord(), newest);
        EXPECT_TRUE(Undo());
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_TRUE(Redo());
        EXPECT_TRUE(Snapshot() == after);
    }

    StackState Snapshot()
    {
        LayerStack& stack = Stack();
        const ilTile box(-kMargin, -kMargin, 0, 64 + 2 * kMargin, 48 + 2 * kMargin, 1);
        StackState state;
        for (Layer* layer = stack.GetBottomLayer(); layer; layer = layer->GetAbove()) {
            LayerState s{layer->GetHandle(),
                         layer->GetName(),
                         layer->GetOpacity(),
                         layer->IsVisible(),
                         layer->GetBlendMode(),
                         0.0f,
                         0.0f,
                         {},
                         {}};
            layer->GetOffsetF(&s.x, &s.y);
            // Pixels in canvas terms, wherever the layer's offset puts them.
            const ilTile at(box.x - int(s.x), box.y - int(s.y), 0, box.nx, box.ny, 1);
            s.pixels = PixelsOf(layer->GetColorImage(), at);
            // A layer without a stencil shows everything, as a reset one.
            if (ilImage* stencil = layer->GetStencilImage())
                s.stencil = PixelsOf(stencil, at);
            else
                s.stencil.assign(s.pixels.size(), 255u);
            state.layers.push_back(s);
        }
        if (Layer* selection = stack.GetSelectionLayer())
            state.selection = PixelsOf(selection->GetColorImage(), box);
        state.currentHandle = stack.GetCurrentLayerHandle();
        return state;
    }
};

}  // namespace paintcore
