/*
 * Tests how a layer stack finds, changes and moves shapes in a fixed pile of four layers, where
 * the middle two are shape layers. A shape is addressed either by its handle or by its layer's
 * position together with its index in that layer, both counted from 1 at the bottom. Layers hold
 * their shapes as a list from bottom to top. The tests use the list order, the owner and the
 * reference count to see what a call did.
 */
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/shape_layer.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

class LayerStackShapes : public ::testing::Test {
protected:
    LayerStackShapes()
    {
        // Positions 1 (plain), 2 and 3 (shape layers); the plain layer at 4
        // is current.
        AddPlain();
        // Every addition goes above the current layer and becomes current in turn, so the order of
        // these four calls is what fixes the positions.
        first = AddShapeLayer();
        second = AddShapeLayer();
        AddPlain();
    }

    void AddPlain()
    {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    }

    ShapeLayer* AddShapeLayer()
    {
        // Four zero bytes make the colour image read as fully transparent wherever nothing has
        // been rendered.
        const uint8_t clear[4] = {0, 0, 0, 0};
        ilImageRef colour(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
        auto* layer = new ShapeLayer(colour.get(), nullptr, nullptr, false, false, kShapePaint, 0, 0);
        stack.AddLayerObject(layer, LayerStack::kCurrent, false);
        return layer;
    }

    // The local references end with this function, so the layer is what keeps the shape alive and
    // the returned pointer is good only while it does. Each shape is inserted above the current
    // top and becomes the new top; in an empty layer it is top and bottom at once.
    Shape* AddShape(ShapeLayer* layer)
    {
        ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kShapePaint));
        ResourceRef<Shape> shape(new Shape(nullptr, nullptr, nullptr, parms.get()));
        layer->InsertShape(shape.get(), layer->GetTopShape());
        return shape.get();
    }

    // Lists the handles from bottom to top, so a whole order can be compared in one check.
    std::vector<int> Ids(ShapeLayer* layer)
    {
        std::vector<int> ids;
        for (Shape* s = layer->GetBottomShape(); s; s = s->GetNext())
            ids.push_back(s->GetHandle());
        return ids;
    }

    // The host is declared before the stack, so it is constructed first and destroyed last; the
    // stack calls it at both moments.
    FakePaintCoreHost host;
    LayerStack stack{nullptr, 0};
    ShapeLayer* first = nullptr;
    ShapeLayer* second = nullptr;
};

TEST_F(LayerStackShapes, QueriesFindShapesByPositionAndId)
{
    Shape* a = AddShape(first);
    Shape* b = AddShape(first);
    Shape* c = AddShape(second);
    EXPECT_EQ(stack.GetBottomShape(2), a);
    EXPECT_EQ(stack.GetTopShape(2), b);
    EXPECT_EQ(stack.GetShapeCount(2), 2);
    // A layer without shapes answers with a count of 0 and null, as does a position past the end
    // of the stack.
    EXPECT_EQ(stack.GetShapeCount(1), 0);
    EXPECT_EQ(stack.GetTopShape(1), nullptr);
    EXPECT_EQ(stack.GetTopShape(99), nullptr);
    EXPECT_EQ(stack.FindShape(c->GetHandle()), c);

    int position = 0, index = 0;
    // The return value is the position pointer that was passed in. Shape b is the second from the
    // bottom in the layer at position 2, so both results are 2.
    EXPECT_EQ(stack.LocateShape(b->GetHandle(), &position, &index), &position);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(index, 2);
    stack.LocateShape(c->GetHandle(), &position, &index);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(index, 1);
    // For an unknown handle the index is -1, but the position becomes the layer count, here 4,
    // which is also a real position. Callers must therefore test the index.
    stack.LocateShape(-5, &position, &index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(position, stack.GetLayerCount());
    EXPECT_EQ(stack.FindShape(-5), nullptr);
}

TEST_F(LayerStackShapes, SetShapeActiveDamagesOnlyOnAChange)
{
    Shape* a = AddShape(first);
    // Inserting the shape may have caused damage of its own, so that is cleared before the box is
    // noted.
    stack.ClearDamage();
    const ilTile before = stack.GetDamageBox();
    // A new shape is already active, so this call changes nothing and the damage box must stay the
    // same.
    stack.SetShapeActive(a->GetHandle(), true, true);
    EXPECT_EQ(stack.GetDamageBox(), before);
    stack.SetShapeActive(a->GetHandle(), false, false);
    EXPECT_EQ(a->GetActive(), 0);
    EXPECT_TRUE(first->NeedsRender());
}

TEST_F(LayerStackShapes, MoveShapeWithAnyUnknownPartMovesNothing)
{
    Shape* a = AddShape(first);
    AddShape(first);
    const std::vector<int> before = Ids(first);
    // The arguments are shape index, layer position, target index and target position. Each row
    // makes a different one of them unknown, and the move must be refused before the shape is
    // taken out of its list.
    const int cases[4][4] = {{-1, 2, 1, 2}, {1, -1, 1, 2}, {1, 2, -1, 2}, {1, 2, 1, -1}};
    for (const auto& c : cases)
        EXPECT_FALSE(stack.MoveShape(c[0], c[1], c[2], c[3], true));
    EXPECT_EQ(Ids(first), before);
    // Into a layer that holds no shapes list at all.
    EXPECT_FALSE(stack.MoveShape(1, 2, 1, 1, true));
    // Owners are held by their ShapeOwner base, so the layer is converted to that type before the
    // pointers are compared.
    EXPECT_EQ(a->GetOwner(), static_cast<ShapeOwner*>(first));
}

TEST_F(LayerStackShapes, MoveShapeReordersWithinALayerAndMovesBetweenLayers)
{
    Shape* a = AddShape(first);
    Shape* b = AddShape(first);
    Shape* c = AddShape(first);
    // a to just above c (the top).
    EXPECT_TRUE(stack.MoveShape(1, 2, 3, 2, true));
    // The target index counts in the order before the move: c is number 3 while a is still number
    // 1. Taking a out and putting it above c gives b, c, a.
    EXPECT_EQ(Ids(first), (std::vector<int>{b->GetHandle(), c->GetHandle(), a->GetHandle()}));
    // The same shape as target moves nothing.
    EXPECT_FALSE(stack.MoveShape(2, 2, 2, 2, true));

    Shape* d = AddShape(second);
    // c (index 2) into the second layer, above d.
    EXPECT_TRUE(stack.MoveShape(2, 2, 1, 3, true));
    // The order was b, c, a by then, so index 2 meant c. It leaves a gap that closes, and lands
    // above d, which is number 1 in the layer at position 3.
    EXPECT_EQ(Ids(first), (std::vector<int>{b->GetHandle(), a->GetHandle()}));
    EXPECT_EQ(Ids(second), (std::vector<int>{d->GetHandle(), c->GetHandle()}));
    EXPECT_EQ(c->GetOwner(), static_cast<ShapeOwner*>(second));
    // One reference is left, so the old layer has given up its hold and the new one has taken
    // exactly one.
    EXPECT_EQ(c->GetRefCount(), 1);
}

}  // namespace
}  // namespace paintcore
