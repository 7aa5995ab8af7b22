// A recording of layer commands (add, a text layer with bold "Hello",
// rename, reorder, blend mode, opacity, a text edit, merge) written as XML,
// read back and replayed on a fresh stack gives the same layers: names,
// order, opacity, blend mode and pixels.
#include "dialogs/layers/layers_editor_actions.h"
#include "dialogs/layers/tests/layers_fixture.h"

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_text_obj.h"
#include "services/actions/action_manager.h"
#include "services/actions/testing/jumping_clock.h"
#include "services/recording/action_recording_io.h"
#include "services/values/value_image_files.h"
#include "windows/drawing/tests/text_obj_support.h"
#include "windows/drawing/text_layer_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using namespace layers_testing;

std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer;
        while (fgets(buffer.data(), int(buffer.size()), pipe))
            output += buffer.data();
        pclose(pipe);
    }
    return output;
}

struct LayerLook {
    int position;
    std::string name;
    float opacity;
    int blend;
    bool visible;
    std::vector<uint32_t> pixels;
    bool operator==(const LayerLook& o) const
    {
        return name == o.name && opacity == o.opacity && blend == o.blend && visible == o.visible && pixels == o.pixels;
    }
};

std::vector<LayerLook> looks(PaintManager& paint, int stack)
{
    std::vector<LayerLook> all;
    paintcore::LayerStack* layers = paint.GetLayerStack(stack);
    for (int p = 1; p <= paint.GetLayerCount(stack); ++p) {
        const int handle = paint.GetLayerHandle(p, stack);
        LayerLook look{p,
                       paint.GetLayerName(p, stack),
                       paint.GetLayerOpacity(p, stack),
                       paint.GetLayerBlendMode(handle, stack),
                       paint.IsLayerVisible(p, stack),
                       {}};
        ilImage* image = layers->FindLayerByHandle(handle)->GetColorImage();
        int x = 0, y = 0;
        paint.GetLayerOffset(&x, &y, p, stack);
        for (int row = 0; row < 48; ++row)
            for (int column = 0; column < 64; ++column)
                look.pixels.push_back(paintcore::PixelAt(image, column - x, row - y));
        all.push_back(look);
    }
    return all;
}

paintcore::LayerTextObj* boldText(const char* text)
{
    return makeTextObj(
               {{text, makeTextRunStyle("DejaVu Sans", 8, kyColorRGBA(0, 0, 0, 1), true, false, false, false, 0)}})
        .release();
}

// The layer icons the recording holds, kept in memory under their file names.
std::map<std::u16string, ilImageRef>& storedImages()
{
    static std::map<std::u16string, ilImageRef> images;
    return images;
}

class LayerRecording : public LayersTest {
protected:
    LayerRecording()
    {
        registerLayersEditorActions();
        registerLayerActions();
        registerUndoActions();
        kyValueXML::ImageFileAccess access;
        access.writeTIFF = [](ilImage* image, const kyString::IString& path) {
            storedImages()[path.c_str()] = image;
            return true;
        };
        access.read = [](const kyString::IString& path) -> ilImage* {
            ilImage* image = storedImages()[path.c_str()].get();
            if (image)
                image->ref();
            return image;
        };
        kyValueXML::setImageFileAccess(access);
    }
    ~LayerRecording() override { kyValueXML::setImageFileAccess(kyValueXML::ImageFileAccess()); }
    JumpingClock clock;
};

TEST_F(LayerRecording, AReplayOnAFreshStackGivesTheSameLayers)
{
    kyActionManager& actions = kyActionManager::instance();
    const std::string startName = core.paint.GetLayerName(1, 0);
    actions.startRecording();
    model.runNewLayerOperation();  // 2 layers
    clock.advanceMilliseconds(20);
    model.textEditor = [](paintcore::LayerTextObj*& text) {
        text = boldText("Hello");
        return true;
    };
    model.performCommand(kAddTextLayer);  // the text layer at 3
    ASSERT_EQ(count(), 3);
    ASSERT_TRUE(core.paint.IsTextLayer(3, -2));
    model.nameLayer = [](ZnLayerNameEdit& edit) {
        edit.name = u"Title";
        return true;
    };
    model.performCommand(kRenameLayer);
    model.performCommand(kMultiplyBlend);
    ASSERT_TRUE(model.beginOpacityDrag());
    model.setOpacity(0.4f, true);
    model.endOpacityDrag();
    model.textEditor = [](paintcore::LayerTextObj*& text) {
        text->Unref();
        text = boldText("Hello!");
        return true;
    };
    model.performCommand(kEditTextLayer);
    model.submitReorderLayers(3, 1);  // the text to the bottom
    model.selectLayer(3);
    model.performCommand(kMergeDown);  // the two plain layers
    actions.stopRecording();
    const std::vector<LayerLook> live = looks(core.paint, 0);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].name, "Title");
    EXPECT_EQ(live[0].blend, 1);
    EXPECT_EQ(live[0].opacity, 0.4f);

    // The text pixels lie inside the measured text box, scaled, at the layer's place.
    paintcore::LayerTextObj* text = core.paint.GetLayerTextObj(core.paint.GetLayerHandle(1, 0));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetRunText(0), "Hello!");
    float tw = 0, th = 0;
    text->GetExtent(&tw, &th);
    int ox = 0, oy = 0;
    core.paint.GetLayerOffset(&ox, &oy, 1, 0);
    int inked = 0, outside = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (live[0].pixels[std::size_t(y * 64 + x)] >> 24) {
                ++inked;
                if (x < ox || y < oy || x >= ox + int(tw) + 1 || y >= oy + int(th) + 1)
                    ++outside;
            }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(outside, 0);

    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/layers.xml";
    ASSERT_TRUE(kyActionRecordingIO::instance().saveRecording(kyString::IString(path.c_str())));
    EXPECT_EQ(run("xmllint --noout '" + path + "' 2>&1"), "");
    // The new text layer's action carries the RTF of bold "Hello".
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "text = open(sys.argv[1], encoding='utf-8').read()\n"
        "print('LayersEditorOperation' in text, 'textRtf' in text, '\\\\\\\\b' in text, 'Hello' in text)\n";
    EXPECT_EQ(run("/usr/bin/python3 -c \"" + script + "\" '" + path + "'"), "True True True True\n");

    actions.clearRecording();
    ASSERT_TRUE(kyActionRecordingIO::instance().loadRecording(kyString::IString(path.c_str())))
        << kyActionRecordingIO::instance().lastError().asChar(kyString::UTF8Encoding);
    const int fresh = core.paint.CreateLayerStack(nullptr);
    core.paint.SetCurrentLayerStack(fresh);
    // The same starting document: one layer of the same name.
    core.addLayer();
    core.paint.SetLayerName(startName.c_str(), 1, fresh);
    model.stackIndex = fresh;
    model.setLayerCounter(1);
    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    EXPECT_EQ(looks(core.paint, fresh), live);
}

}  // namespace
