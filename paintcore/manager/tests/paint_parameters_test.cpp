/*
 * Checks how the facade keeps brush and stroke parameters and passes them on to the stamp and to
 * the current stack's paint operations. A colour goes two ways, into the stored paint parameters
 * and, premultiplied, into the stamp, so the tests read both ends. Stroke parameters set earlier
 * change how a later colour or blend value is treated, which makes the order of the setter calls
 * part of a test. A running stroke blocks the setters, and the force argument decides whether an
 * unchanged value is sent again.
 */
#include "paintcore/layers/layer_images.h"
#include "paintcore/manager/tests/facade_fixture.h"
#include "paintcore/stamps/image_paint_obj.h"
#include "paintcore/stamps/stamp.h"

#include <array>

namespace paintcore {
namespace {

class PaintParametersTest : public FacadeTest {
protected:
    // The stamp's colour as red, green, blue, alpha.
    std::array<float, 4> StampColor() const
    {
        // The stamp hands out alpha first and red last; reversing it lets the expectations use the
        // same order as kyColorRGBA.
        const float* abgr = manager.GetStamp()->GetColor();
        return {abgr[3], abgr[2], abgr[1], abgr[0]};
    }
};

TEST_F(PaintParametersTest, TheStampGetsThePremultipliedColour)
{
    manager.SetPaintColor(kyColorRGBA(0.5f, 0.5f, 0.5f, 0.5f), false);
    // Each colour channel is multiplied by alpha, 0.5 * 0.5 = 0.25, while the stored parameters
    // keep the plain 0.5.
    EXPECT_EQ(StampColor(), (std::array<float, 4>{0.25f, 0.25f, 0.25f, 0.5f}));
    EXPECT_EQ(manager.GetPaintParms()->color, kyColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(PaintParametersTest, TheChannelOrderFlagSwapsRedAndBlue)
{
    manager.channelOrderFlag = 1;
    manager.SetPaintColor(kyColorRGBA(1.0f, 0.5f, 0.0f, 1.0f), true);
    EXPECT_EQ(StampColor(), (std::array<float, 4>{0.0f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(PaintParametersTest, TheSameColourWithoutForceLeavesTheStamp)
{
    manager.SetPaintColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), false);
    // Blue serves as a marker: it survives if the next call skips the stamp and gives way to red
    // if the call writes it.
    manager.GetStamp()->SetColor(0.0f, 0.0f, 1.0f, 1.0f);  // a change behind the facade's back
    manager.SetPaintColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), false);
    EXPECT_EQ(StampColor(), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}));
    manager.SetPaintColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), true);
    EXPECT_EQ(StampColor(), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(PaintParametersTest, MarkersWithScaledSaturationPaintPaler)
{
    StrokeParms marker;
    marker.markerBlend = 1;
    marker.scaleSaturation = 1;
    manager.SetStrokeParms(marker);
    const kyColorRGBA red(1.0f, 0.0f, 0.0f, 1.0f);

    manager.SetPaintColor(red, false);
    // Full red stays at 1 while the empty channels rise from 0 to 0.15. Unforced, only the stamp
    // gets this paler colour and the stored one remains pure red.
    const std::array<float, 4> pale{1.0f, 0.15f, 0.15f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(StampColor()[size_t(i)], pale[size_t(i)], 1e-6f) << i;
    EXPECT_EQ(manager.GetPaintParms()->color, red);

    // With force the paled colour is stored too, so the parameters no longer return the red that
    // was passed in.
    manager.SetPaintColor(red, true);
    const kyColorRGBA stored = manager.GetPaintParms()->color;
    EXPECT_NEAR(stored.g, 0.15f, 1e-6f);
    EXPECT_NEAR(stored.b, 0.15f, 1e-6f);
}

TEST_F(PaintParametersTest, SettersAreIgnoredDuringAStroke)
{
    manager.CreateLayerStack(nullptr);
    manager.SetStrokeActive(true);
    StrokeParms parms;
    parms.spacing = 7.0f;
    manager.SetStrokeParms(parms);
    // Force does not get past an active stroke: the stored colour and the stamp both keep their
    // initial values.
    manager.SetPaintColor(kyColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), true);
    EXPECT_EQ(manager.GetStrokeParms()->spacing, 1.0f);
    EXPECT_EQ(manager.GetPaintParms()->color, kyColorRGBA());
    EXPECT_EQ(StampColor(), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}));
    manager.SetStrokeActive(false);
    manager.SetStrokeParms(parms);
    EXPECT_EQ(manager.GetStrokeParms()->spacing, 7.0f);
}

TEST_F(PaintParametersTest, StrokeModeAndPendingFlag)
{
    EXPECT_FALSE(manager.IsStrokePending());
    manager.MarkStrokePending();
    EXPECT_TRUE(manager.IsStrokePending());
    manager.ClearStrokePending();
    EXPECT_FALSE(manager.IsStrokePending());
    manager.SetStrokeMode(3);
    EXPECT_EQ(manager.GetStrokeMode(), 3);
    EXPECT_EQ(PaintManagerServices::current()->GetStrokeMode(), 3);
}

TEST_F(PaintParametersTest, ForcedParametersReachTheStampAndTheLayersOperations)
{
    manager.CreateLayerStack(nullptr);
    AddLayer();
    PaintParms parms;
    parms.color = kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f);
    parms.minRadius = 2.0f;
    parms.maxRadius = 8.0f;
    parms.blendParamA = 0.25f;
    parms.blendParamB = 0.5f;
    parms.blendParamC = 0.75f;
    ilImageRef image(NewSmartImage(4, 0));
    ResourceRef<ImagePaintObj> texture(new ImagePaintObj(image.get()));
    parms.SetStampImage(texture.get());
    // Remembered because applying the parameters must give the stamp a different profile object,
    // not just new radii.
    GenericFunction* profileBefore = manager.GetStamp()->GetProfile();

    EXPECT_EQ(manager.ApplyBrushParms(StrokeParms(), parms), 0);
    PaintOps* ops = manager.GetCurrentLayerStack()->GetCurrentPaintOps();
    EXPECT_EQ(ops->get_blend_param_a(), 0.25f);
    EXPECT_EQ(ops->get_blend_param_b(), 0.5f);
    EXPECT_EQ(ops->get_blend_param_c(), 0.75f);
    EXPECT_EQ(manager.GetStamp()->GetTexture(), texture.get());
    EXPECT_NE(manager.GetStamp()->GetProfile(), profileBefore);
    EXPECT_EQ(StampColor(), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(manager.GetPaintParms()->GetStampImage(), texture.get());
    EXPECT_EQ(manager.simpleStampFlag, 0);  // a stamp image
}

TEST_F(PaintParametersTest, UnforcedParametersLeaveTheBlendValuesOfAPlainBrush)
{
    manager.CreateLayerStack(nullptr);
    AddLayer();
    const float before = manager.GetCurrentLayerStack()->GetCurrentPaintOps()->get_blend_param_b();
    // If the operations already held 0.5, the checks below could not tell a skipped value from a
    // written one.
    ASSERT_NE(before, 0.5f);
    PaintParms parms;
    parms.blendParamB = 0.5f;
    manager.SetPaintParms(parms, false);
    EXPECT_EQ(manager.GetCurrentLayerStack()->GetCurrentPaintOps()->get_blend_param_b(), before);
    StrokeParms smudge;
    // With this blend style the same unforced call does write the blend values, so 0.5 now
    // arrives.
    smudge.stampBlendStyle = 2;
    manager.SetStrokeParms(smudge);
    manager.SetPaintParms(parms, false);
    EXPECT_EQ(manager.GetCurrentLayerStack()->GetCurrentPaintOps()->get_blend_param_b(), 0.5f);
}

TEST_F(PaintParametersTest, BrushParametersNeedAStackAndNoStroke)
{
    PaintParms parms;
    parms.maxRadius = 12.0f;
    EXPECT_EQ(manager.ApplyBrushParms(StrokeParms(), parms), -1);
    EXPECT_EQ(manager.GetPaintParms()->maxRadius, 0.0f);

    manager.CreateLayerStack(nullptr);
    manager.SetStrokeActive(true);
    // During a stroke the call returns 0 like a success, yet stores nothing; only the absent stack
    // above gives -1.
    EXPECT_EQ(manager.ApplyBrushParms(StrokeParms(), parms), 0);
    manager.SetPaintParms(parms, true);
    EXPECT_EQ(manager.GetPaintParms()->maxRadius, 0.0f);
}

TEST_F(PaintParametersTest, SimpleStampFlag)
{
    manager.CreateLayerStack(nullptr);
    PaintParms large;
    large.maxRadius = 6.0f;
    large.minOpacity = 0.1f;
    manager.SetPaintParms(large, true);
    EXPECT_EQ(manager.simpleStampFlag, 1);

    PaintParms small = large;
    // Only the radius differs from the brush before: 6 sets the flag and 5 clears it.
    small.maxRadius = 5.0f;
    manager.SetPaintParms(small, true);
    EXPECT_EQ(manager.simpleStampFlag, 0);

    // Back to the brush that sets the flag, so that the marker blend alone accounts for the 0
    // below.
    manager.SetPaintParms(large, true);
    StrokeParms marker;
    marker.markerBlend = 1;
    manager.SetStrokeParms(marker);
    EXPECT_EQ(manager.simpleStampFlag, 0);
}

}  // namespace
}  // namespace paintcore
