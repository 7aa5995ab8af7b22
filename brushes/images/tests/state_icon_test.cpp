/*
 * Checks a state icon's checked and pressed states, its change notices and how it gets the image
 * of each state. Images come either by resource name, loaded in the owner's resolution, or as
 * ready objects passed in. The fixture supplies the resource manager and the pictures.
 */
#include "brushes/images/state_icon.h"
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/images/tests/image_folders_fixture.h"
#include "services/resources/resource_manager.h"

using kyString::IString;

namespace brush_images_testing {
namespace {

class Redraws : public ZnStateIconListener {
public:
    void stateIconChanged(ZnStateIcon&) override { ++count; }
    int count = 0;
};

using StateIconTest = ImageFoldersTest;

TEST_F(StateIconTest, CheckingSetsTheCheckedOrTheNormalState)
{
    ZnStateIcon icon(7, 1, 2, IString(), IString(), IString(), IString(), 1);
    Redraws redraws;
    icon.setListener(&redraws);
    icon.setState(ZnStateIcon::Pressed);
    // Checking replaces the Pressed state, and unchecking below leads to Normal, not back to
    // Pressed.
    icon.setChecked(true);
    EXPECT_EQ(icon.state(), ZnStateIcon::Checked);
    icon.setState(ZnStateIcon::Pressed);
    icon.setChecked(false);
    EXPECT_EQ(icon.state(), ZnStateIcon::Normal);
    EXPECT_FALSE(icon.checked());
    icon.setPosition(3, 4);
    // Five calls notify the listener: two setState, two setChecked and one setPosition.
    EXPECT_EQ(redraws.count, 5);
    EXPECT_EQ(icon.id(), 7);
}

TEST_F(StateIconTest, ImagesLoadByNameOnFirstUseInTheOwnersResolution)
{
    RegisterResource("palette_state_a.png", 40);
    RegisterResource("palette_state_b.png", 40);
    RegisterResource("palette_state_b@2x.png", 80);
    ZnStateIcon icon(1, 0, 0, u"palette_state_a.png", u"palette_state_b.png", u"palette_state_a.png", IString(), 1);
    // An empty name is no failure: that state just has no image. A name that cannot be found, as
    // further down, makes loadAll return false.
    EXPECT_TRUE(icon.loadAll());
    EXPECT_EQ(icon.image(ZnStateIcon::Over)->getWidth(), 40);
    EXPECT_EQ(icon.image(ZnStateIcon::Checked), nullptr);
    EXPECT_EQ(icon.image(4), nullptr);
    EXPECT_EQ(icon.image(-1), nullptr);

    icon.setImageNames(u"palette_state_a.png", u"palette_state_b@2x.png", u"palette_state_a.png",
                       u"palette_missing.png", 2);
    EXPECT_FALSE(icon.loadAll());
    // The new names replace images already loaded: Over was 40 wide and is now 80, although
    // loadAll failed for another state.
    EXPECT_EQ(icon.image(ZnStateIcon::Over)->getWidth(), 80);
    // Loading at resolution 2 must leave the shared manager's scale mode at 0.
    EXPECT_EQ(kyResourceManager::instance()->scaleMode(), 0);
}

TEST_F(StateIconTest, SetImageOutsideTheStatesDoesNothing)
{
    ilImageRef normal = SquareImage(40), other = SquareImage(36);
    ZnStateIcon icon(1, 0, 0, normal.get(), nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(icon.image(ZnStateIcon::Normal), normal.get());
    // The valid indices are 0 to 3, so 4 and -1 lie just outside at either end.
    icon.setImage(4, other.get());
    icon.setImage(-1, other.get());
    icon.setImage(ZnStateIcon::Pressed, other.get());
    EXPECT_EQ(icon.image(ZnStateIcon::Pressed), other.get());
    EXPECT_EQ(icon.image(ZnStateIcon::Normal), normal.get());
}

}  // namespace
}  // namespace brush_images_testing
