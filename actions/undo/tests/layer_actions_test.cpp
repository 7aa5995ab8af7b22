// The layer look actions on a real stack: the opacity range they accept,
// what a rename refuses, and a text edit's two texts kept as RTF.
#include "actions/undo/layer_actions.h"
#include "actions/undo/undo_actions.h"
#include "actions/undo/undo_document_port.h"

#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "services/actions/action_registry.h"
#include "services/values/dictionary_value.h"
#include "windows/drawing/text_run_style.h"

#include <gtest/gtest.h>

using paintcore::PaintManager;

namespace {

// Lets the actions find the undo manager; marks and the undo flag are ignored, as no test here
// looks at them.
struct Document : ZnUndoDocumentPort {
    kyUndo::Manager* undoManager() override { return kyUndo::Manager::global(); }
    void setModified(bool) override {}
    void setUndoInProgress(bool) override {}
};

// Each test gets a new layer stack with a layer added and an empty undo manager. The destructor
// unregisters the document while that member still exists.
class LayerActions : public ::testing::Test {
protected:
    LayerActions()
    {
        PaintManagerServices::install(&paint);
        paint.CreateLayerStack(nullptr);
        paint.AddLayer(nullptr, nullptr, 0, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1);
        kyUndo::Manager::setGlobal(kyUndo::Manager::create());
        setUndoDocument(&document);
    }
    ~LayerActions() override
    {
        setUndoDocument(nullptr);
        kyUndo::Manager::setGlobal(nullptr);
    }

    paintcore_testing::FakePaintCoreHost host;
    PaintManager& paint = PaintManager::Instance();
    Document document;
};

TEST_F(LayerActions, TransparencyOutsideZeroToOneIsRefused)
{
    paint.SetLayerOpacity(0.5f, 1, -2);
    struct Case {
        float value;
        bool accepted;
    };
    // Both ends of the range are accepted, and values 0.01 outside it are refused. The order
    // matters: 1.0 comes last and is the opacity checked after the loop.
    for (Case c : {Case{1.01f, false}, Case{-0.01f, false}, Case{0.0f, true}, Case{1.0f, true}}) {
        ZnLayerTransparencyAction action(c.value, 0.5f, 1);
        EXPECT_EQ(action.perform(), c.accepted) << c.value;
    }
    EXPECT_EQ(paint.GetLayerOpacity(1, -2), 1.0f);
    EXPECT_FALSE(ZnLayerTransparencyAction().perform()) << "no properties: -1";
}

TEST_F(LayerActions, ARenameNeedsAnImageAndALayer)
{
    ilImageRef icon(new ilMBMemoryImg(ilSize(150, 66, 1, 4), ilUInt8, ilInterleaved));
    // Each refused call has one thing wrong: no image, then position -1, then position 5, where
    // the stack has no layer.
    EXPECT_FALSE(ZnRenameLayerAction(true, true, u"Sky", nullptr, 1).perform());
    EXPECT_FALSE(ZnRenameLayerAction(true, true, u"Sky", icon.get(), -1).perform());
    EXPECT_FALSE(ZnRenameLayerAction(true, true, u"Sky", icon.get(), 5).perform());
    ASSERT_TRUE(ZnRenameLayerAction(true, false, u"Sky", icon.get(), 1).perform());
    EXPECT_STREQ(paint.GetLayerName(1, -2), "Sky");
    // Compared by pointer: the layer must hold the very image the rename was given, not an equal
    // copy.
    EXPECT_EQ(paint.GetLayerThumbnailImage(paint.GetLayerHandle(1, -2), -2), icon.get());
    // The action was given only the new label, so for this undo to bring the earlier name back it
    // must have read the old one from the layer itself.
    ZnUndoAction().perform();
    EXPECT_STRNE(paint.GetLayerName(1, -2), "Sky");
}

TEST_F(LayerActions, ATextEditKeepsBothTextsAsRtf)
{
    const char* texts[] = {"Hello"};
    const TextRunStyle style =
        makeTextRunStyle("DejaVu Sans", 24, kyColorRGBA(0, 0, 0, 1), true, false, false, false, 0);
    const float origin[2] = {0, 0};
    auto* edited = new paintcore::LayerTextObj(texts, &style, 1, 1, 1, 0, origin);
    // The test's own reference, dropped as soon as the action is made. The action has to hold the
    // text itself, or properties() would read a deleted object.
    edited->Ref();
    ZnEditTextLayerAction action(nullptr, edited);
    edited->Unref();
    kyDictionary* properties = action.properties();
    ASSERT_NE(properties, nullptr);
    // No old text was given, so its property is an empty string; reading it back gives a null text
    // again, not an empty one.
    EXPECT_EQ(properties->stringFor(u"oldText").length(), 0u);
    // A backslash control word, which the plain text "Hello" does not contain, shows that the text
    // was written as RTF.
    EXPECT_NE(std::string(properties->stringFor(u"newText").asChar(kyString::UTF8Encoding)).find("\\b"),
              std::string::npos);
    ZnEditTextLayerAction read;
    read.setProperties(*properties);
    // Released before the texts are checked, so the reading action cannot depend on the dictionary
    // staying alive.
    properties->release();
    EXPECT_EQ(read.oldText(), nullptr);
    ASSERT_NE(read.newText(), nullptr);
    EXPECT_STREQ(read.newText()->GetRunText(0), "Hello");

    registerLayerActions();
    // The names are the keys under which saved or scripted actions would be looked up; the caller
    // owns what the registry makes and deletes it.
    for (const char* name : {"LayerTransparency", "RenameLayer", "EditTextLayer"}) {
        kyAction* made = kyActionRegistry::instance().createActionWithoutProperties(name);
        ASSERT_NE(made, nullptr) << name;
        delete made;
    }
}

}  // namespace
