/*
 * Checks the solid-colour generator and the controller that holds a generator and caches its
 * image. A colour change in the generator marks its owner dirty, and the controller's next image
 * request must then show the new colour. Generators are registered once per process, so the count
 * of host hook calls depends on which tests ran earlier; one test therefore compares counts before
 * and after, and another counts in a new process.
 */
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/stamps/shapes/image_generator.h"
#include "paintcore/stamps/shapes/image_gntr_controller.h"
#include "paintcore/stamps/shapes/tests/kernel_shape_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace paintcore {
namespace {

// A controller that has just handed out its image is clean.
void MakeClean(ImageGntrController& controller) { controller.SetImage(nullptr); }

TEST(ImageGeneratorSolid, StartsRedAndSettingTheSameColourLeavesTheOwnerClean)
{
    ImageGntrController owner;
    ImageGeneratorSolid solid(&owner, ImageGeneratorSolid::kClassName);
    float colour[4];
    EXPECT_EQ(solid.GetColor(colour), 4);
    EXPECT_EQ(colour[0], 255.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_EQ(colour[3], 255.0f);
    EXPECT_TRUE(solid.HasId("ImageGenerator"));
    EXPECT_TRUE(solid.HasId("ImageGeneratorSolid"));

    // Clearing the flag first means the IsDirty answers below can only come from the setters.
    MakeClean(owner);
    const uint8_t red[4] = {255, 0, 0, 255};
    // Setting the colour already held reports no change, through either setter; blue is the first
    // real change.
    EXPECT_FALSE(solid.SetPixel(ilPixel(ilUInt8, 4, red)));
    solid.SetColor(255, 0, 0, 255);
    EXPECT_FALSE(owner.IsDirty());
    solid.SetColor(0, 0, 255, 255);
    EXPECT_TRUE(owner.IsDirty());
}

TEST(ImageGeneratorSolid, SetColorTruncatesEachChannel)
{
    ImageGeneratorSolid solid(nullptr, ImageGeneratorSolid::kClassName);
    // The values tell truncation from rounding, which would turn 12.9 into 13 and 0.99 into 1.
    solid.SetColor(12.9f, 0.99f, 254.5f, 255.0f);
    const ilPixel pixel = solid.GetPixel();
    EXPECT_EQ(pixel.getData()[0], 12);
    EXPECT_EQ(pixel.getData()[1], 0);
    EXPECT_EQ(pixel.getData()[2], 254);
    EXPECT_EQ(pixel.getData()[3], 255);
}

TEST(ImageGeneratorSolid, DiffersFromOtherColoursAndOtherGenerators)
{
    ImageGeneratorSolid a(nullptr, ImageGeneratorSolid::kClassName);
    ImageGeneratorSolid b(nullptr, ImageGeneratorSolid::kClassName);
    ImageGenerator plain(nullptr, "ImageGenerator");
    // Both still have the starting red, so separate objects of equal colour do not differ.
    EXPECT_FALSE(a.Differs(&b));
    EXPECT_TRUE(a.Differs(&plain));
    EXPECT_TRUE(a.Differs(nullptr));
    b.SetColor(0, 255, 0, 255);
    EXPECT_TRUE(a.Differs(&b));

    // Copying takes the colour, and only from another solid generator.
    a.CopyFrom(plain);
    // The copy from the plain generator changed nothing: a is still red while b is green.
    EXPECT_TRUE(a.Differs(&b));
    a.CopyFrom(b);
    EXPECT_FALSE(a.Differs(&b));
}

TEST(ImageGntrController, ChoosingByNameYieldsNoGeneratorAndRunsTheHostHookOnce)
{
    paintcore_shapes_testing::KernelShapeHost host;
    ImageGntrController first;
    ImageGntrController second;
    // The name is that of a real generator class, yet the call returns false, and the checks below
    // find no difference from a controller that was never asked.
    EXPECT_FALSE(second.SetGenerator(ImageGeneratorSolid::kClassName));
    // The generators are registered once per process: by these controllers,
    // or already by an earlier test in the same process (the fresh process's
    // count is checked below).
    const int calls = host.generatorHookCalls;
    EXPECT_LE(calls, 1);
    ImageGntrController third;
    EXPECT_FALSE(third.SetGenerator(ImageGeneratorSolid::kClassName));
    // A further controller and another choice by name must not add a call, whatever the count was
    // before.
    EXPECT_EQ(host.generatorHookCalls, calls);
    EXPECT_EQ(first.GetGenerator(), nullptr);
    EXPECT_EQ(first.GetGeneratorName(), nullptr);
    EXPECT_EQ(first.GetImage(10, 10), nullptr);
    EXPECT_FALSE(first.GetSmartImage(10, 10));
    // Two controllers without a generator count as equal, while a null one always differs.
    EXPECT_FALSE(first.Differs(&second));
    EXPECT_TRUE(first.Differs(nullptr));
}

TEST(ImageGntrController, AFreshProcessRunsTheHostHookOnce)
{
    // "threadsafe" runs the child as a new process, so no earlier test has
    // registered the generators there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's counter is not visible to the parent, so the result travels as the exit code: 0
    // for exactly one call, 1 otherwise.
    EXPECT_EXIT(
        {
            paintcore_shapes_testing::KernelShapeHost host;
            ImageGntrController first;
            ImageGntrController second;
            second.SetGenerator(ImageGeneratorSolid::kClassName);
            std::exit(host.generatorHookCalls == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ImageGntrController, CachesItsImageUntilTheGeneratorChanges)
{
    ImageGntrController controller;
    // Built with no owner, so adoption has to link it to the controller; otherwise the colour
    // change below would not reach the cached image.
    auto* solid = new ImageGeneratorSolid(nullptr, ImageGeneratorSolid::kClassName);
    controller.AdoptGenerator(solid);
    EXPECT_STREQ(controller.GetGeneratorName(), "ImageGeneratorSolid");
    ilImage* image = controller.GetImage(8, 8);
    ASSERT_NE(image, nullptr);
    // The same pointer for the same size shows that the image was reused, not rebuilt.
    EXPECT_EQ(controller.GetImage(8, 8), image);
    EXPECT_EQ(image->getFillValue().getData()[0], 255);

    solid->SetColor(0, 0, 255, 255);
    ilImage* changed = controller.GetImage(8, 8);
    // The contents are compared, not the pointers, since a rebuilt image could land at the old
    // address.
    EXPECT_EQ(changed->getFillValue().getData()[0], 0);
    EXPECT_EQ(changed->getFillValue().getData()[2], 255);

    // Controllers with solid generators differ by colour.
    ImageGntrController other;
    other.AdoptGenerator(new ImageGeneratorSolid(nullptr, ImageGeneratorSolid::kClassName));
    // The controller's generator is blue by now and the new one still red; once both are blue they
    // no longer differ, though the generators are separate objects.
    EXPECT_TRUE(controller.Differs(&other));
    static_cast<ImageGeneratorSolid*>(other.GetGenerator())->SetColor(0, 0, 255, 255);
    EXPECT_FALSE(controller.Differs(&other));
}

}  // namespace
}  // namespace paintcore
