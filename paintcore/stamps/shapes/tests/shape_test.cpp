/*
 * Checks the bookkeeping around a shape, without looking at rendered pixels: which parameter
 * changes count, how shapes are named and copied, and which parts their bounds cover.
 * ShapeImageParms tracks changes with flags that the setters raise and ClearChanges lowers, while
 * Differs compares two blocks by value. Shape draws on both, so replacing its parameters with
 * differing ones leaves it dirty. The Shape tests create a host before any shape, and it outlives
 * them.
 */
#include "paintcore/stamps/shapes/shape.h"

#include "paintcore/stamps/shapes/shape_image_parms.h"
#include "paintcore/stamps/shapes/shape_renderer.h"
#include "paintcore/stamps/shapes/tests/kernel_shape_host.h"

#include <gtest/gtest.h>

#include <string>

namespace paintcore {
namespace {

using paintcore_shapes_testing::Circle;
using paintcore_shapes_testing::KernelShapeHost;
using paintcore_shapes_testing::Polyline;

TEST(ShapeImageParms, ResetGivesTheDocumentedStartAndSettersMarkOnlyRealChanges)
{
    ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kShapeMask));
    EXPECT_EQ(parms->GetKind(), kShapeMask);
    EXPECT_TRUE(parms->IsFillOn());
    EXPECT_TRUE(parms->IsStrokeOn());
    EXPECT_EQ(parms->GetFillOpacity(), 1.0f);
    EXPECT_EQ(parms->GetWarpGridDensity(), 40.0f);
    EXPECT_EQ(parms->GetStrokeRadius(), 4.0f);
    EXPECT_EQ(parms->StrokeBrush().profile.index, 4);
    EXPECT_FALSE(parms->IsInverted());
    EXPECT_TRUE(parms->HasChanges());

    parms->ClearChanges();
    // Writing the value already held raises no flag; the clip box call likewise repeats the
    // starting box in x, y, width and height.
    parms->SetFillOpacity(1.0f);
    parms->SetClipBox(0, 0, 5, 0, 0, 9);  // z and depth take no part
    EXPECT_FALSE(parms->IsChanged());
    // Controllers without a generator never get clean.
    EXPECT_TRUE(parms->HasChanges());
    parms->SetStrokeAspect(0.5f);
    EXPECT_TRUE(parms->IsChanged());
    EXPECT_TRUE(parms->IsDirty());
}

TEST(ShapeImageParms, DiffersOnlyInWhatTheEnabledPartsUse)
{
    // The two switches say which parts are on in both blocks; differs is the answer expected after
    // the change has been made to one of them.
    struct Case {
        const char* what;
        void (*change)(ShapeImageParms&);
        bool strokeOn, fillOn, differs;
    };
    const Case cases[] = {
        {"stroke pair, stroke on", [](ShapeImageParms& p) { p.SetStrokePair(1, 2); }, true, true, true},
        {"stroke pair, stroke off", [](ShapeImageParms& p) { p.SetStrokePair(1, 2); }, false, true, false},
        {"fill pair, fill on", [](ShapeImageParms& p) { p.SetFillPair(1, 2); }, true, true, true},
        {"fill pair, fill off", [](ShapeImageParms& p) { p.SetFillPair(1, 2); }, true, false, false},
        {"fill opacity, fill off", [](ShapeImageParms& p) { p.SetFillOpacity(0.5f); }, true, false, false},
        {"stroke rotation", [](ShapeImageParms& p) { p.SetStrokeRotation(30); }, true, true, true},
        {"warp grid", [](ShapeImageParms& p) { p.SetShowWarpGrid(true); }, true, true, false},
        {"brush size",
         [](ShapeImageParms& p) {
             // The brush is changed through a local copy and handed back with SetStrokeBrush.
             PaintParms brush = p.StrokeBrush();
             brush.maxRadius = 9;
             p.SetStrokeBrush(brush);
         },
         true, true, true},
    };
    for (const Case& c : cases) {
        ResourceRef<ShapeImageParms> a(new ShapeImageParms(kShapePaint));
        a->SetStrokeOn(c.strokeOn);
        a->SetFillOn(c.fillOn);
        // Copied after the switches are set, so both blocks have the same parts on. The check
        // before the change shows that any later difference comes from the change alone.
        ResourceRef<ShapeImageParms> b(new ShapeImageParms(*a.get()));
        EXPECT_FALSE(a->Differs(b.get())) << c.what;
        c.change(*b.get());
        EXPECT_EQ(a->Differs(b.get()), c.differs) << c.what;
    }
    ResourceRef<ShapeImageParms> a(new ShapeImageParms(kShapePaint));
    // Comparing with no block at all counts as no difference.
    EXPECT_FALSE(a->Differs(nullptr));
}

TEST(Shape, NamesAndDumpsShowTheIdAsAnInteger)
{
    KernelShapeHost host;
    // Held by a raw pointer with its own Ref, matched by the Unref at the end; the shape must not
    // be used after that.
    Shape* shape = new Shape(nullptr, nullptr, nullptr, nullptr);
    shape->Ref();
    // The id is read from the shape, so the test does not depend on how many were made earlier.
    const std::string id = std::to_string(shape->GetHandle());
    EXPECT_EQ(std::string(shape->GetName()), "Shape-" + id);

    // Set before Dump, whose printed line is searched for the name, the handle and the active
    // count.
    host.debugMode = 8214;
    testing::internal::CaptureStdout();
    shape->Dump();
    const std::string dump = testing::internal::GetCapturedStdout();
    EXPECT_NE(dump.find("[Shape-" + id + "] handle[" + id + "] active[1]"), std::string::npos) << dump;

    shape->SetName(std::string(100, 'n').c_str());
    // A name of 100 characters is cut to its first 63 and not refused.
    EXPECT_EQ(std::string(shape->GetName()).size(), 63u);
    shape->Unref();
}

TEST(Shape, CopiesKeepTheIdAndOwnTheirCurvesAndParameters)
{
    KernelShapeHost host;
    // Counted before the inner block, whose end releases both shapes. The count must then be back
    // where it began, or a shape or its copy has left a renderer behind.
    const int renderersBefore = ShapeRenderer::LiveCount();
    {
        ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kShapePaint));
        ResourceRef<Shape> shape(new Shape(nullptr, Circle(20, 20, 5), Polyline({0, 0, 10, 10}), parms.get()));
        ASSERT_NE(shape->GetInitialPath(), nullptr);
        // The initial path is a curve of its own, separate from the stroke path it starts from.
        EXPECT_NE(shape->GetInitialPath(), shape->GetStrokePath());
        ResourceRef<Shape> copy(new Shape(*shape.get()));
        EXPECT_EQ(copy->GetHandle(), shape->GetHandle());
        EXPECT_NE(copy->GetFillOutline(), shape->GetFillOutline());
        EXPECT_NE(copy->GetData(), shape->GetData());
        // The copy has its own parameter block, yet one equal in value.
        EXPECT_FALSE(copy->GetData()->Differs(shape->GetData()));

        // New parameters that differ mark the shape changed.
        shape->GetData()->ClearChanges();
        ResourceRef<ShapeImageParms> other(new ShapeImageParms(kShapePaint));
        other->SetStrokeOpacity(0.25f);
        // The new block arrives with its own flags lowered, so the dirty state below has to come
        // from the differing stroke opacity.
        other->ClearChanges();
        shape->SetParms(other.get());
        EXPECT_TRUE(shape->IsDirty());
    }
    EXPECT_EQ(ShapeRenderer::LiveCount(), renderersBefore);
}

TEST(Shape, BoundsCoverTheEnabledPartsOnly)
{
    KernelShapeHost host;
    ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kShapePaint));
    ResourceRef<Shape> shape(new Shape(nullptr, Circle(50, 50, 10), Polyline({0, 0, 100, 0}), parms.get()));
    ilTile box;
    // The stroke sets the left and top at 0 - 2 - 4 - 1 = -7 and the right end at -7 + 122 = 115;
    // the circle reaches lower than the stroke and sets the bottom end at -7 + 71 = 64.
    ASSERT_TRUE(shape->GetBounds(&box));
    // The fill's box widens the circle by 2 (3 at the far side); the
    // stroke's by 2 + radius + 1 (4 + 2 (radius + 1) at the far side).
    EXPECT_EQ(box, ilTile(-7, -7, 0, 122, 71, 1));
    parms->SetStrokeOn(false);
    ASSERT_TRUE(shape->GetBounds(&box));
    // The fill alone: 50 - 10 - 2 = 38, and 38 + 26 = 64, one past the last pixel, 60 + 3 = 63.
    EXPECT_EQ(box, ilTile(38, 38, 0, 26, 26, 1));
    // With both parts off there is nothing to bound, and GetBounds says so by returning false.
    parms->SetFillOn(false);
    EXPECT_FALSE(shape->GetBounds(&box));
}

}  // namespace
}  // namespace paintcore
