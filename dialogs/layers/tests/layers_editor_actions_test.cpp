// The three layer-list actions: their dictionaries, what a partial
// dictionary leaves, who performs them in which interface mode, and their
// one registration.
#include "dialogs/layers/layers_editor_actions.h"
#include "dialogs/layers/tests/layers_fixture.h"

#include "services/actions/action_registry.h"
#include "services/values/dictionary_value.h"
#include "services/values/number_value.h"
#include "services/values/string_value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace layers_testing;

struct Released {
    void operator()(kyDictionary* d) const { d->release(); }
};
using Dictionary = std::unique_ptr<kyDictionary, Released>;

std::vector<std::string> keys(const kyDictionary& d)
{
    std::vector<std::string> names;
    for (const auto& entry : d)
        names.push_back(kyString::IString(entry.first.c_str()).asChar(kyString::UTF8Encoding));
    return names;
}

// QMP_HIDE_PANE_UI and QMP_SHOW_PALETTE_UI for one test.
struct InterfaceMode {
    InterfaceMode(bool hidePane, bool showPalette)
    {
        hidePane ? setenv("QMP_HIDE_PANE_UI", "1", 1) : unsetenv("QMP_HIDE_PANE_UI");
        showPalette ? setenv("QMP_SHOW_PALETTE_UI", "1", 1) : unsetenv("QMP_SHOW_PALETTE_UI");
    }
    ~InterfaceMode()
    {
        unsetenv("QMP_HIDE_PANE_UI");
        unsetenv("QMP_SHOW_PALETTE_UI");
    }
};

TEST(LayersEditorActions, AnOperationWritesExactlyItsThreeValues)
{
    ZnLayersEditorOperationAction action(597, 3, kyString::IString());
    Dictionary properties(action.properties());
    ASSERT_TRUE(properties);
    std::vector<std::string> names = keys(*properties);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"layerIndex", "operation", "textRtf"}));
    EXPECT_EQ(properties->numberFor(u"operation")->asInt(), 597);
    EXPECT_EQ(properties->numberFor(u"layerIndex")->asInt(), 3);
    EXPECT_EQ(properties->stringFor(u"textRtf"), kyString::IString());
}

TEST(LayersEditorActions, MissingKeysKeepTheDefaultsAndRefuse)
{
    Dictionary only(new kyDictionary);
    only->retain();
    only->setValue(u"destinationLayerIndex", new kyNumberValue(5));
    ZnReorderLayersAction reorder;
    reorder.setProperties(*only);
    EXPECT_EQ(reorder.sourceLayerIndex, -1);
    EXPECT_EQ(reorder.destinationLayerIndex, 5);
    EXPECT_FALSE(reorder.perform());

    ZnChangeLayerAction change;
    change.setProperties(*only);
    EXPECT_EQ(change.oldLayerIndex, -1) << "an empty change has a defined old index";
    EXPECT_TRUE(change.makeCurrent);
    EXPECT_FALSE(change.perform());

    ZnLayersEditorOperationAction operation;
    operation.text = u"kept?";
    operation.setProperties(*only);
    EXPECT_EQ(operation.operation, -1);
    EXPECT_EQ(operation.text, kyString::IString()) << "the text is always read";
    EXPECT_FALSE(operation.perform());
}

TEST(LayersEditorActions, AnyNonZeroMakeCurrentReadsTrue)
{
    for (int stored : {1, 7, -3}) {
        Dictionary d(new kyDictionary);
        d->retain();
        d->setValue(u"makeCurrent", new kyNumberValue(stored));
        ZnChangeLayerAction change(false, 1, 1);
        change.setProperties(*d);
        EXPECT_TRUE(change.makeCurrent) << stored;
    }
    Dictionary off(new kyDictionary);
    off->retain();
    off->setValue(u"makeCurrent", new kyNumberValue(false));
    ZnChangeLayerAction change;
    change.setProperties(*off);
    EXPECT_FALSE(change.makeCurrent);
}

TEST(LayersEditorActions, RegisteringTwiceLeavesOneFactoryPerName)
{
    registerLayersEditorActions();
    const auto before = kyActionRegistry::instance().factories.size();
    registerLayersEditorActions();
    EXPECT_EQ(kyActionRegistry::instance().factories.size(), before);
    for (const char* name : {"LayersEditorOperation", "ChangeLayer", "ReorderLayers"}) {
        kyAction* made = kyActionRegistry::instance().createActionWithoutProperties(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(std::string(made->typeName().c_str()), name);
        delete made;
    }
}

class ActionModes : public LayersTest {};

TEST_F(ActionModes, ThePaneRunsTheOperationAndNeitherInterfaceRefuses)
{
    struct Case {
        bool hidePane, showPalette;
        bool performed;
    };
    // The palette's editor is never made here, so the palette mode refuses.
    for (Case c :
         {Case{false, false, true}, Case{false, true, true}, Case{true, false, false}, Case{true, true, false}}) {
        InterfaceMode mode(c.hidePane, c.showPalette);
        const int before = count();
        ZnLayersEditorOperationAction add(kAddLayer, -1, kyString::IString());
        EXPECT_EQ(add.perform(), c.performed) << c.hidePane << c.showPalette;
        EXPECT_EQ(count(), before + (c.performed ? 1 : 0));
        ZnReorderLayersAction reorder(1, 2);
        EXPECT_EQ(reorder.perform(), c.performed);
    }
}

TEST_F(ActionModes, AChangeIsOneUndoStepAndMakeCurrentFalseDoesNothing)
{
    makeLayers(3);
    ZnChangeLayerAction keep(false, 1, 3);
    EXPECT_TRUE(keep.perform());
    EXPECT_EQ(current(), 3);
    ZnChangeLayerAction change(true, 1, 3);
    EXPECT_TRUE(change.perform());
    EXPECT_EQ(current(), 1);
    EXPECT_STREQ(undo().groupAt(-1)->name(), "ChangeLayerCommand");
    ZnUndoAction().perform();
    EXPECT_EQ(current(), 3);
}

}  // namespace
