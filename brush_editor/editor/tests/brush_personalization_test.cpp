// The personalisation dialog's logic: the icon list from the user and
// built-in folders, Default, the texture option, and the previews of icons
// whose images are missing or are no images.
#include "brush_editor/editor/brush_personalization_controller.h"

#include "brush_editor/editor/brush_editor_controller.h"

#include "brushes/images/brush_preset_icon_manager.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using kyString::IString;

namespace {

// While it lives, this object is the program's icon manager, so the dialog logic looks in the two
// scratch folders. The user folder also serves for texture icons.
class ScratchIcons : public ZnBrushPresetIconManager {
public:
    explicit ScratchIcons(const ScratchDir& dir) : user(dir / "icons"), builtIn(dir / "shipped")
    {
        ::mkdir(user.c_str(), 0700);
        ::mkdir(builtIn.c_str(), 0700);
        setInstance(this);
    }
    // The manager is taken out before the object goes, or the program would keep a pointer to a
    // destroyed one.
    ~ScratchIcons() override { setInstance(nullptr); }
    IString builtInIconFolder() override { return u8(builtIn); }
    IString userIconFolder() override { return u8(user); }
    IString textureIconFolder() override { return u8(user); }
    // The content is no image. Here the files matter by name, and whether a picture "loads" is
    // decided by the dialog's loadable set.
    static void touch(const std::string& folder, const std::string& name) { std::ofstream(folder + "/" + name) << "x"; }
    std::string user, builtIn;
};

// The controller's calls to its controls end up in plain fields, which the tests read, and the
// read calls answer from the same fields.
class RecordingPersonalization : public ZnBrushPersonalizationController {
public:
    // The user's part: the dialog opens, then OK or Cancel.
    bool run() override
    {
        // The dialog is filled before the user's action runs, so the action can pick from a
        // complete list and overwrite the name.
        initDialog();
        if (userAction)
            userAction(*this);
        // Cancel returns before acceptDialog(), so nothing is read back from the controls.
        if (cancelled)
            return false;
        return acceptDialog();
    }
    std::function<void(RecordingPersonalization&)> userAction;
    void setNameText(const IString& text) override { name = text.asUTF8(); }
    IString readNameText() override { return u8(name); }
    void addIconName(const IString& entry) override { list.push_back(entry.asUTF8()); }
    // Position 0 is "Default" and -1 means nothing chosen yet; both answer with an empty name.
    IString readSelectedIcon() override { return selected > 0 ? u8(list[size_t(selected)]) : IString(); }
    void selectIcon(const IString& wanted) override
    {
        // An icon that is not in the list falls back to "Default". The search starts at 1 because
        // entry 0 is no icon name, and it ignores case.
        selected = 0;
        for (size_t i = 1; i < list.size(); ++i)
            if (u8(list[i]).compareNoCase(wanted) == 0)
                selected = int(i);
    }
    void refreshSelectedIcon() override {}
    bool setPreviewNormal(const IString& image, const IString& tip) override { return show(0, image, tip); }
    bool setPreviewOver(const IString& image, const IString& tip) override { return show(1, image, tip); }
    bool setPreviewPressed(const IString& image, const IString& tip) override { return show(2, image, tip); }
    void enableOk(bool on) override { okEnabled = on; }
    void enableIconList(bool on) override { listEnabled = on; }
    void enableTextureOption(bool on) override { textureOptionEnabled = on; }
    void setTextureOptionChecked(bool on) override { textureOptionChecked = on; }

    // States 0, 1 and 2 are normal, over and pressed. A false result tells the controller that the
    // picture did not load, and its next call for that state overwrites the entry, so the arrays
    // hold what was shown last.
    bool show(int state, const IString& image, const IString& tip)
    {
        previews[state] = image.asUTF8();
        tips[state] = tip.asUTF8();
        return loadable.count(image.asUTF8()) != 0;
    }

    std::string name;
    std::vector<std::string> list;
    int selected = -1;
    // Several of these start opposite to what a test expects, so the check passes only if the
    // controller really made the call.
    bool okEnabled = false, listEnabled = true, textureOptionEnabled = true, textureOptionChecked = true;
    // The two warning pictures can be loaded from the start, so showing one of them succeeds.
    std::set<std::string> loadable{"palette_invalid.png", "palette_missing.png"};
    std::string previews[3], tips[3];
};

}  // namespace

class PersonalizationTest : public ::testing::Test {
protected:
    PersonalizationTest()
    {
        // Leaf has all three pictures in the user folder and appears again as "leaf" in the
        // built-in one. Stone is just in the built-in folder and has no pressed picture.
        for (const char* file : {"Leaf.png", "Leaf_over.png", "Leaf_press.png", "Sample.png"})
            ScratchIcons::touch(icons.user, file);
        for (const char* file : {"leaf.png", "Stone.png", "Stone_over.png"})
            ScratchIcons::touch(icons.builtIn, file);
        dialog.brushName = IString(u"Ink");
        dialog.defaultIconName = IString(u"palette_Pen");
    }
    // Members are made in this order: the icon folders need the scratch directory, and they must
    // go before it does.
    ScratchDir dir;
    ScratchIcons icons{dir};
    RecordingPersonalization dialog;
};

TEST_F(PersonalizationTest, TheListHoldsEachIconOnceAndDefaultGivesAnEmptyIconName)
{
    dialog.loadable.insert({"palette_Pen.png", "palette_Pen_over.png", "palette_Pen_press.png"});
    dialog.initDialog();
    EXPECT_EQ(dialog.name, "Ink");
    ASSERT_FALSE(dialog.list.empty());
    EXPECT_EQ(dialog.list[0], "Default");
    // A multiset keeps repeated names, so an icon listed twice would be counted twice.
    std::multiset<std::string> lowered;
    for (std::string entry : dialog.list) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // may hold.
        for (char& c : entry)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        lowered.insert(entry);
    }
    EXPECT_EQ(lowered.count("leaf"), 1u) << "names that differ only in case appear once";
    EXPECT_EQ(lowered.count("stone"), 1u);
    EXPECT_EQ(dialog.selected, 0);
    EXPECT_EQ(dialog.previews[0], "palette_Pen.png") << "Default previews the brush's own icon";
    EXPECT_TRUE(dialog.okEnabled);
    EXPECT_FALSE(dialog.textureOptionEnabled) << "no texture, no texture option";
    EXPECT_FALSE(dialog.textureOptionChecked);
    // Accepting with "Default" selected gives an empty icon name, not the word "Default".
    ASSERT_TRUE(dialog.acceptDialog());
    EXPECT_TRUE(dialog.iconName.isEmpty());
}

TEST_F(PersonalizationTest, IconsWhoseImagesAreNoImagesOrMissingKeepOkDisabled)
{
    // The saved name differs in case from the file, yet the entry is found and keeps the spelling
    // of the list.
    dialog.iconName = IString(u"LEAF");
    dialog.loadable.insert("Leaf.png");  // over and press are there but do not load
    dialog.initDialog();
    EXPECT_EQ(dialog.list[size_t(dialog.selected)], "Leaf");
    EXPECT_EQ(dialog.previews[0], "Leaf.png");
    EXPECT_EQ(dialog.previews[1], "palette_invalid.png");
    EXPECT_EQ(dialog.tips[1], "This is not a valid icon. See Help for more details.");
    EXPECT_FALSE(dialog.okEnabled);

    // Choosing an entry only moves the selection here, so the preview has to be updated by a call.
    dialog.selectIcon(IString(u"Stone"));  // its images are not in the user folder
    dialog.updateIconPreview();
    EXPECT_EQ(dialog.previews[0], "palette_missing.png");
    EXPECT_EQ(dialog.tips[2], "Missing. See Help for more details.");
    EXPECT_FALSE(dialog.okEnabled);
    // acceptDialog() does not look at the OK state; it reads the selection and succeeds even with
    // missing pictures.
    ASSERT_TRUE(dialog.acceptDialog());
    EXPECT_EQ(dialog.iconName, IString(u"Stone"));
}

TEST_F(PersonalizationTest, TheTextureServesAsIconWhileTheListRests)
{
    dialog.textureName = IString(u"0a1b2c3d-00000001-00000002-00000003.tif");
    dialog.useTextureAsIcon = true;
    // The names come from the manager itself, so the test does not depend on how they are built
    // from the texture's name.
    const ZnIconFileNames texture = icons.textureIconFileNames(dialog.textureName);
    dialog.loadable.insert({texture.normal.asUTF8(), texture.over.asUTF8(), texture.pressed.asUTF8()});
    dialog.initDialog();
    EXPECT_TRUE(dialog.textureOptionEnabled);
    EXPECT_TRUE(dialog.textureOptionChecked);
    EXPECT_FALSE(dialog.listEnabled);
    EXPECT_EQ(dialog.previews[0], texture.normal.asUTF8());
    EXPECT_TRUE(dialog.okEnabled);
    // Turning the option off takes effect at once: the list is enabled again and the preview
    // returns to palette_Pen, which is not in the loadable set.
    dialog.setUseTextureAsIcon(false);
    EXPECT_TRUE(dialog.listEnabled);
    EXPECT_FALSE(dialog.useTextureAsIcon);
    EXPECT_EQ(dialog.previews[0], "palette_missing.png") << "back to the default icon, which is not there";
}

// The choice is both input and output: its fields fill the dialog, and the results are written
// back only after OK.
TEST_F(PersonalizationTest, TheEditorsRoundFillsRunsAndReadsBack)
{
    ZnBrushPersonalization choice;
    choice.name = IString(u"Ink");
    choice.icon = IString(u"Leaf");
    choice.presetIcon = IString(u"palette_Pen");
    choice.useTextureIcon = true;  // without a texture this cannot hold
    // The empty name matches no entry, so this selects "Default", and the icon "Leaf" given above
    // is cleared.
    dialog.userAction = [](RecordingPersonalization& d) {
        d.name = "Sea";
        d.selectIcon(IString());
    };
    ASSERT_TRUE(runBrushPersonalization(dialog, choice));
    EXPECT_EQ(choice.name, IString(u"Sea"));
    EXPECT_TRUE(choice.icon.isEmpty()) << "Default";
    EXPECT_FALSE(choice.useTextureIcon);

    // The same dialog runs again, now cancelled. "Kept" differs from both earlier names, so an
    // unwanted write to the choice would show.
    dialog.userAction = [](RecordingPersonalization& d) { d.markCancelled(); };
    choice.name = IString(u"Kept");
    EXPECT_FALSE(runBrushPersonalization(dialog, choice));
    EXPECT_EQ(choice.name, IString(u"Kept"));
}
