/*
 * Drives shape edits through the manager and checks what each one does to the layers, the shapes
 * and the undo history. Helpers put shape layers and shapes straight into a stack, without leaving
 * a record, so a record counted afterwards belongs to the edit under test. Most edits are then
 * undone and redone by the handle of their record, and the order of the shapes is compared before
 * and after. An edit that also adds or removes a layer is expected as one combo record, while an
 * edit that is refused must leave the history as it was.
 */
#include "paintcore/layers/shape_layer.h"
#include "paintcore/manager/tests/facade_fixture.h"
#include "paintcore/manager/undo/pnt_undo_combo.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_shape.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"

#include <climits>
#include <string>
#include <vector>

namespace paintcore {
namespace {

// Three kinds of number name things here and must not be mixed. A handle stays with its layer or
// shape, a position is a layer's place in its stack and shifts as layers come and go, and a shape
// index counts from 1 at the bottom of its layer.
class ShapeEdits : public FacadeTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(manager.CreateLayerStack(nullptr), 0);
        ASSERT_TRUE(manager.CreateUndoDatabase(nullptr));
        // This layer holds no shapes, and the tests use it as the plain one that shape calls must
        // refuse or work around.
        AddLayer();
    }

    LayerStack& Stack(int index = 0) { return *manager.GetLayerStack(index); }

    // A new shape layer above the current layer of the stack; its handle.
    int AddShapeLayer(int stackIndex = 0, int kind = kShapePaint)
    {
        const uint8_t clear[4] = {0, 0, 0, 0};
        ilImageRef colour(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
        auto* layer = new ShapeLayer(colour.get(), nullptr, nullptr, false, false, kind, 0, 0);
        // Goes to the stack itself rather than through the manager, which is why tests can expect
        // a count of 0 after building their layers. The stack has to keep the layer alive, since
        // its handle is read after the raw pointer is given away.
        Stack(stackIndex).AddLayerObject(layer, LayerStack::kCurrent, false);
        return layer->GetHandle();
    }

    ShapeLayer* LayerOf(int handle, int stackIndex = 0)
    {
        // Ids checks this answer for null and the other callers do not, so they need the handle of
        // a shape layer that is still in that stack.
        return ShapeLayer::IsShapeLayer(Stack(stackIndex).FindLayerByHandle(handle));
    }

    int AddShape(int handle, int stackIndex = 0, int kind = kShapePaint)
    {
        ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kind));
        ResourceRef<Shape> shape(new Shape(nullptr, nullptr, nullptr, parms.get()));
        ShapeLayer* layer = LayerOf(handle, stackIndex);
        // Inserting after the present top shape means that successive calls stack upwards: adding
        // a, b and c reads back from Ids as a, b, c. Like AddShapeLayer, this leaves no undo
        // record, unlike the manager's method of the same name.
        return layer->InsertShape(shape.get(), layer->GetTopShape());
    }

    std::vector<int> Ids(int handle, int stackIndex = 0)
    {
        // Lists the handles from bottom to top. A layer that is gone gives an empty list, the same
        // as a layer without shapes, so tests of a removed layer look up its handle as well.
        std::vector<int> ids;
        if (ShapeLayer* layer = LayerOf(handle, stackIndex))
            for (Shape* s = layer->GetBottomShape(); s; s = s->GetNext())
                ids.push_back(s->GetHandle());
        return ids;
    }

    int Position(int handle, int stackIndex = 0)
    {
        // Looked up afresh at each use, because a position kept from earlier may name another
        // layer once one has been added or removed.
        return Stack(stackIndex).GetLayerPosition(Stack(stackIndex).FindLayerByHandle(handle));
    }

    PntUndoDatabase& Database() { return *manager.GetUndoDatabase(); }
    // Needs at least one record: with an empty history the index asked for would be -1. Tests
    // therefore check the count or the success of the edit first.
    PntUndoOper* LastRecord() { return Database().GetRecord(Database().GetCount() - 1); }

    std::vector<std::string> ChildNames(PntUndoOper* record)
    {
        std::vector<std::string> names;
        // The cast gives null for a record that is not a combo, and the loop condition then ends
        // at once, so such a record yields no names.
        auto* combo = dynamic_cast<PntUndoCombo*>(record);
        for (int i = 0; combo && i < combo->GetChildCount(); ++i)
            names.push_back(combo->GetChild(i)->GetName());
        return names;
    }
};

TEST_F(ShapeEdits, LookupsAnswerAcrossStacks)
{
    const int handle = AddShapeLayer();
    const int a = AddShape(handle);
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 1);
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 2);
    // Stack 1 stays without shapes, so a search that reaches stack 2 has to pass over a stack with
    // nothing to find.
    const int other = AddShapeLayer(2, kShapeWarp);
    const int warp = AddShape(other, 2, kShapeWarp);
    EXPECT_EQ(manager.FindShapeInAnyStack(warp), LayerOf(other, 2)->GetTopShape());
    int index = 0, position = 0, stackIndex = 0;
    manager.LocateShapeInAnyStack(warp, &index, &position, &stackIndex);
    EXPECT_EQ(stackIndex, 2);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(position, Position(other, 2));
    // A miss is told by index -1. The stack index is 511 in that case, not -1, so callers should
    // test the shape index.
    manager.LocateShapeInAnyStack(-9, &index, &position, &stackIndex);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(stackIndex, 511);

    // Despite its name, the call takes a layer position and a stack index, not the handle of a
    // shape.
    EXPECT_TRUE(manager.IsWarpShape(Position(other, 2), 2));
    EXPECT_FALSE(manager.IsWarpShape(Position(handle), 0));
    EXPECT_FALSE(manager.IsWarpShape(1, 0));  // a plain layer
    EXPECT_TRUE(manager.LayerHasShapes(handle));
    EXPECT_FALSE(manager.LayerHasShapes(Stack().GetBottomLayerHandle()));
    EXPECT_EQ(manager.GetShapeHandleAt(1, Position(handle), 0), a);

    manager.SetShapeName(std::string(100, 'x').c_str(), a);
    // Of the 100 characters given, the first 63 are kept. A null name afterwards is ignored and
    // does not clear the one that is set.
    EXPECT_EQ(std::string(manager.GetShapeName(a)), std::string(63, 'x'));
    manager.SetShapeName(nullptr, a);
    EXPECT_EQ(std::string(manager.GetShapeName(a)), std::string(63, 'x'));
}

TEST_F(ShapeEdits, HidingAShapeMarksItsLayerForRendering)
{
    const int handle = AddShapeLayer();
    const int a = AddShape(handle);
    // Rendering first gives the later NeedsRender check its meaning: the need for a new render
    // should come from hiding the shape, not from its having just been added.
    EXPECT_EQ(LayerOf(handle)->RenderShapes(true, false), 0);
    EXPECT_TRUE(manager.IsShapeVisible(a));
    EXPECT_FALSE(manager.IsShapeVisible(-3));
    manager.SetShapeVisible(a, 1, 1);
    EXPECT_TRUE(manager.IsShapeVisible(a));
    manager.SetShapeVisible(a, 0, 0);
    EXPECT_FALSE(manager.IsShapeVisible(a));
    EXPECT_TRUE(LayerOf(handle)->NeedsRender());
    // Rendering the layers again must not bring the hidden shape back.
    manager.RerenderShapeLayers();
    EXPECT_FALSE(manager.IsShapeVisible(a));
}

TEST_F(ShapeEdits, ShapeRecordsAnswerToTheirIdsAndSizes)
{
    const int handle = AddShapeLayer();
    const int a = AddShape(handle);
    const int b = AddShape(handle);
    Shape* shape = manager.FindShapeInAnyStack(b);
    // The record is built by hand for a shape that is already in place, as if b had just been
    // added at index 2. Undo therefore comes first and takes b out, and redo puts it back above a.
    ky::RefPtr<PntUndoShapeAdd> add(new PntUndoShapeAdd(&manager, 0, Position(handle), &Stack(),
                                                        Stack().FindLayerByHandle(handle), 2, shape, "SidShapeAdd"));
    EXPECT_TRUE(add->HasId("SidOper"));
    EXPECT_TRUE(add->HasId("SidLayer"));
    // A record answers to its own name and to the broader ones, so code that looks for any layer
    // record also finds this one.
    EXPECT_TRUE(add->HasId("SidShapeAdd"));
    EXPECT_EQ(add->GetMemorySize(), 180 + 1232);
    add->Undo(nullptr);
    EXPECT_EQ(Ids(handle), std::vector<int>{a});
    add->Redo(nullptr);
    EXPECT_EQ(Ids(handle), (std::vector<int>{a, b}));

    const int ids[2] = {a, b};
    ky::RefPtr<PntUndoShapeArrayDelete> array(new PntUndoShapeArrayDelete(&manager, ids, 2, "SidShapeArrayDelete"));
    EXPECT_TRUE(array->HasId("SidShapeArray"));
    EXPECT_EQ(array->GetMemorySize(), 164 + 1232 + 2 * 28);
    // Entry 1 is the second id, b, whose shape index is 2: entries count from 0 and shape indices
    // from 1.
    EXPECT_EQ(array->GetEntry(1).shapeIndex, 2);
    EXPECT_EQ(array->GetEntry(1).shape, shape);
    ky::RefPtr<PntUndoShapeArray> same(new PntUndoShapeArray(&manager, ids, 2, "SidShapeArray"));
    // Records match by the shapes they cover, not by their class: a plain array over the same two
    // ids is accepted, and one over only the first is not.
    EXPECT_EQ(array->MatchTarget(same.get()), array.get());
    ky::RefPtr<PntUndoShapeArray> fewer(new PntUndoShapeArray(&manager, ids, 1, "SidShapeArray"));
    EXPECT_EQ(array->MatchTarget(fewer.get()), nullptr);
}

TEST_F(ShapeEdits, DeletingTheOnlyShapeRemovesTheLayerInOneCombo)
{
    const int handle = AddShapeLayer();
    const int id = AddShape(handle);
    const int layers = Stack().GetLayerCount();
    Shape* shape = manager.FindShapeInAnyStack(id);
    ASSERT_TRUE(manager.DeleteShape(shape, Position(handle), 0, true, true));
    EXPECT_EQ(Stack().GetLayerCount(), layers - 1);
    EXPECT_EQ(Stack().FindLayerByHandle(handle), nullptr);
    ASSERT_EQ(Database().GetCount(), 1);
    EXPECT_STREQ(LastRecord()->GetName(), "SidCombo");
    // The order of the children matters to anyone changing the combo: the record of the stack
    // comes first, then that of the shape.
    EXPECT_EQ(ChildNames(LastRecord()), (std::vector<std::string>{"SidLayerStack", "SidShapeDelete"}));

    // Undo brings back the layer with its shape; redo takes both away.
    const int record = LastRecord()->GetHandle();
    // The handle is saved before the undo, and the same one serves for the redo.
    ASSERT_TRUE(Database().UndoOper(record, nullptr));
    EXPECT_EQ(Stack().GetLayerCount(), layers);
    EXPECT_EQ(Ids(handle), std::vector<int>{id});
    ASSERT_TRUE(Database().RedoOper(record, nullptr));
    EXPECT_EQ(Stack().GetLayerCount(), layers - 1);
    EXPECT_EQ(manager.FindShapeInAnyStack(id), nullptr);
}

TEST_F(ShapeEdits, DeletingOneOfSeveralShapesKeepsTheLayerAndUndoes)
{
    const int handle = AddShapeLayer();
    const int a = AddShape(handle);
    const int b = AddShape(handle);
    const int c = AddShape(handle);
    ASSERT_TRUE(manager.DeleteShape(manager.FindShapeInAnyStack(b), Position(handle), 0, true, true));
    EXPECT_EQ(Ids(handle), (std::vector<int>{a, c}));
    EXPECT_STREQ(LastRecord()->GetName(), "SidShapeDelete");
    const int record = LastRecord()->GetHandle();
    Database().UndoOper(record, nullptr);
    EXPECT_EQ(Ids(handle), (std::vector<int>{a, b, c}));
    Database().RedoOper(record, nullptr);
    EXPECT_EQ(Ids(handle), (std::vector<int>{a, c}));

    // A shape that is not in the layer is not removed and records nothing.
    ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kShapePaint));
    ResourceRef<Shape> stray(new Shape(nullptr, nullptr, nullptr, parms.get()));
    // The count stays at the 1 left by deleting b, so the refused call has added nothing.
    EXPECT_FALSE(manager.DeleteShape(stray.get(), Position(handle), 0, true, true));
    EXPECT_EQ(Database().GetCount(), 1);
}

TEST_F(ShapeEdits, DeletingShapesOfTwoLayersGroupsOneStackRecordWithTheArray)
{
    const int emptied = AddShapeLayer();
    const int kept = AddShapeLayer();
    const int a = AddShape(emptied);
    const int b = AddShape(emptied);
    const int c = AddShape(kept);
    const int d = AddShape(kept);
    const int ids[3] = {a, b, c};
    // The ids take both shapes of one layer but only the lower of two in the other, so one layer
    // goes and the other stays with d. A single stack record covers this, next to one array record
    // for all three shapes.
    ASSERT_TRUE(manager.DeleteShapes(ids, 3, true, true));
    EXPECT_EQ(Stack().FindLayerByHandle(emptied), nullptr);
    EXPECT_EQ(Ids(kept), std::vector<int>{d});
    ASSERT_EQ(Database().GetCount(), 1);
    EXPECT_STREQ(LastRecord()->GetName(), "SidCombo");
    EXPECT_EQ(ChildNames(LastRecord()), (std::vector<std::string>{"SidLayerStack", "SidShapeArrayDelete"}));

    const int record = LastRecord()->GetHandle();
    Database().UndoOper(record, nullptr);
    EXPECT_EQ(Ids(emptied), (std::vector<int>{a, b}));
    EXPECT_EQ(Ids(kept), (std::vector<int>{c, d}));
    Database().RedoOper(record, nullptr);
    EXPECT_EQ(Stack().FindLayerByHandle(emptied), nullptr);
    EXPECT_EQ(Ids(kept), std::vector<int>{d});
}

TEST_F(ShapeEdits, DeletingShapesWithoutEmptyingALayerRecordsTheArrayAlone)
{
    const int handle = AddShapeLayer();
    const int a = AddShape(handle);
    const int b = AddShape(handle);
    // The pointer is good but the count is 0: this is refused, whereas ids that match no shape are
    // accepted further down.
    EXPECT_FALSE(manager.DeleteShapes(&a, 0, true, true));
    EXPECT_EQ(Database().GetCount(), 0);
    ASSERT_TRUE(manager.DeleteShapes(&a, 1, true, true));
    EXPECT_STREQ(LastRecord()->GetName(), "SidShapeArrayDelete");
    EXPECT_EQ(Ids(handle), std::vector<int>{b});
    Database().UndoOper(LastRecord()->GetHandle(), nullptr);
    EXPECT_EQ(Ids(handle), (std::vector<int>{a, b}));
    // Unknown ids remove nothing, but the call still succeeds.
    const int unknown = -4;
    EXPECT_TRUE(manager.DeleteShapes(&unknown, 1, true, false));
    EXPECT_EQ(Ids(handle), (std::vector<int>{a, b}));
}

TEST_F(ShapeEdits, MoveShapeNextToStaysInTheCurrentStack)
{
    const int handle = AddShapeLayer();
    const int a = AddShape(handle);
    const int b = AddShape(handle);
    const int c = AddShape(handle);
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 1);
    const int elsewhere = AddShapeLayer(1);
    const int d = AddShape(elsewhere, 1);
    // Set outright, because the refusals below depend on which stack is current and two have been
    // made.
    manager.SetCurrentLayerStack(0);

    EXPECT_FALSE(manager.MoveShapeNextTo(a, d, true));
    EXPECT_EQ(Database().GetCount(), 0);
    // True places the shape just above its neighbour and false just below. Moving a above c turns
    // a, b, c into b, c, a, and moving it below b then restores a, b, c.
    EXPECT_TRUE(manager.MoveShapeNextTo(a, c, true));
    EXPECT_EQ(Ids(handle), (std::vector<int>{b, c, a}));
    EXPECT_TRUE(manager.MoveShapeNextTo(a, b, false));
    EXPECT_EQ(Ids(handle), (std::vector<int>{a, b, c}));
    EXPECT_EQ(Database().GetCount(), 2);
    Database().UndoOper(LastRecord()->GetHandle(), nullptr);
    EXPECT_EQ(Ids(handle), (std::vector<int>{b, c, a}));

    // Not in the current stack: nothing moves.
    manager.SetCurrentLayerStack(1);
    // Both shapes share a layer and could be reordered, but that layer is in stack 0 while stack 1
    // is current.
    EXPECT_FALSE(manager.MoveShapeNextTo(b, c, true));
}

TEST_F(ShapeEdits, MoveShapeToLayerRecordsOnlyWhenTheShapeMoves)
{
    const int first = AddShapeLayer();
    const int second = AddShapeLayer();
    const int a = AddShape(first);
    const int b = AddShape(first);
    const int c = AddShape(second);

    // Already on top of its own layer, or to a layer that holds no shapes.
    EXPECT_FALSE(manager.MoveShapeToLayer(b, first));
    EXPECT_FALSE(manager.MoveShapeToLayer(a, Stack().GetBottomLayerHandle()));
    EXPECT_EQ(Database().GetCount(), 0);

    ASSERT_TRUE(manager.MoveShapeToLayer(a, second));
    EXPECT_EQ(Ids(first), std::vector<int>{b});
    // The moved shape arrives on top of those already there. Undo must also return it to its old
    // place beneath b, not merely to its old layer.
    EXPECT_EQ(Ids(second), (std::vector<int>{c, a}));
    ASSERT_EQ(Database().GetCount(), 1);
    EXPECT_STREQ(LastRecord()->GetName(), "SidLayerStack");
    Database().UndoOper(LastRecord()->GetHandle(), nullptr);
    EXPECT_EQ(Ids(first), (std::vector<int>{a, b}));
    EXPECT_EQ(Ids(second), std::vector<int>{c});

    // A shape of another stack does not move, and no stack is recorded.
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 1);
    const int other = AddShapeLayer(1);
    const int d = AddShape(other, 1);
    EXPECT_FALSE(manager.MoveShapeToLayer(d, first));
    EXPECT_EQ(Database().GetCount(), 1);
}

// New shapes go where their kind can live: a plain layer gets a new layer
// of the shape's kind above it; masks and stencils leave the old layer
// current.
TEST_F(ShapeEdits, AddShapeOverAPlainLayerMakesALayerOfItsKind)
{
    const int plain = Stack().GetCurrentLayerHandle();
    for (int kind : {kShapePaint, kShapeMask, kShapeStencil, kShapeWarp}) {
        SCOPED_TRACE(kind);
        // Paint and warp shapes make their new layer current, so each round starts again from the
        // plain layer. Otherwise the last check of the loop would depend on the round before.
        manager.SetCurrentLayer(Position(plain), 0, 1, 0);
        const int layers = Stack().GetLayerCount();
        ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kind));
        const int id = manager.AddShape(parms.get(), 1, 0, Position(plain), 0);
        ASSERT_NE(id, -1);
        EXPECT_EQ(Stack().GetLayerCount(), layers + 1);
        int index = -1, position = -1;
        // The stack's lookup takes the position before the index, the reverse of the manager's
        // LocateShapeInAnyStack. Both are int pointers, so the compiler will not notice a swap.
        Stack().LocateShape(id, &position, &index);
        ShapeLayer* holder = ShapeLayer::IsShapeLayer(Stack().FindLayer(position));
        ASSERT_NE(holder, nullptr);
        EXPECT_NE(position, Position(plain));
        EXPECT_EQ(holder->IsMask(), kind == kShapeMask);
        EXPECT_EQ(holder->IsStencil(), kind == kShapeStencil);
        EXPECT_EQ(holder->GetBaseImage() != nullptr, kind == kShapeWarp);
        const bool attachedKind = kind == kShapeMask || kind == kShapeStencil;
        EXPECT_EQ(Stack().GetCurrentLayerHandle() == plain, attachedKind);
    }
    EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{});
}

TEST_F(ShapeEdits, AddShapeRefusesLayersThatCannotTakeTheKind)
{
    const int shapes = AddShapeLayer();
    AddShape(shapes);
    const int layers = Stack().GetLayerCount();
    const struct {
        int kind;
        const char* message;
    } refusals[] = {
        {kShapeMask, "Cannot create shape mask into a shape layer.\n"},
        {kShapeStencil, "Cannot create shape stencil into a shape layer.\n"},
        {kShapeWarp, "Cannot warp a shape or mask layer.\n"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.kind);
        // The whole list of messages is compared, so those of the round before have to go first.
        host.clearCalls();
        ResourceRef<ShapeImageParms> parms(new ShapeImageParms(refusal.kind));
        EXPECT_EQ(manager.AddShape(parms.get(), 1, 1, Position(shapes), 0), -1);
        EXPECT_EQ(Calls({"reportMessage"}),
                  std::vector<std::string>{std::string("reportMessage(-1, -1, 16, ") + refusal.message + ")"});
    }
    EXPECT_EQ(Stack().GetLayerCount(), layers);
    EXPECT_EQ(Database().GetCount(), 0);

    // No layer at the position: nothing to say, nothing made.
    host.clearCalls();
    ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kShapePaint));
    EXPECT_EQ(manager.AddShape(parms.get(), 1, 1, layers + 5, 0), -1);
    EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{});
    EXPECT_EQ(Stack().GetLayerCount(), layers);
}

TEST_F(ShapeEdits, AddShapeIntoAShapeLayerRecordsTheShapeAlone)
{
    const int shapes = AddShapeLayer();
    const int first = AddShape(shapes);
    const int layers = Stack().GetLayerCount();
    ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kShapePaint));
    const int id = manager.AddShape(parms.get(), 1, 1, Position(shapes), 0);
    ASSERT_NE(id, -1);
    EXPECT_EQ(Stack().GetLayerCount(), layers);
    // The new shape lands above the existing one, and as no layer had to be made the record is a
    // bare SidShapeAdd, not a combo.
    EXPECT_EQ(Ids(shapes), (std::vector<int>{first, id}));
    ASSERT_EQ(Database().GetCount(), 1);
    EXPECT_STREQ(LastRecord()->GetName(), "SidShapeAdd");
    const int record = LastRecord()->GetHandle();
    ASSERT_TRUE(Database().UndoOper(record, nullptr));
    EXPECT_EQ(Ids(shapes), std::vector<int>{first});
    ASSERT_TRUE(Database().RedoOper(record, nullptr));
    EXPECT_EQ(Ids(shapes), (std::vector<int>{first, id}));
}

TEST_F(ShapeEdits, AddShapeWithANewLayerUndoesLayerAndShapeTogether)
{
    const int layers = Stack().GetLayerCount();
    ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kShapePaint));
    // The current layer is the plain one from SetUp, so a layer has to be made before the shape
    // can go in.
    const int id = manager.AddShape(parms.get(), 1, 1, Stack().GetCurrentLayerPosition(), 0);
    ASSERT_NE(id, -1);
    ASSERT_EQ(Database().GetCount(), 1);
    EXPECT_STREQ(LastRecord()->GetName(), "SidCombo");
    EXPECT_EQ(ChildNames(LastRecord()), (std::vector<std::string>{"SidLayerStack", "SidShapeAdd"}));
    const int record = LastRecord()->GetHandle();
    ASSERT_TRUE(Database().UndoOper(record, nullptr));
    EXPECT_EQ(Stack().GetLayerCount(), layers);
    EXPECT_EQ(manager.FindShapeInAnyStack(id), nullptr);
    ASSERT_TRUE(Database().RedoOper(record, nullptr));
    EXPECT_EQ(Stack().GetLayerCount(), layers + 1);
    // Redo brings the shape back under the handle it had before, so an id kept by a caller is good
    // again.
    EXPECT_NE(manager.FindShapeInAnyStack(id), nullptr);
}

}  // namespace
}  // namespace paintcore
