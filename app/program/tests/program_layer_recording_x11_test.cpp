// A recording of layer commands, written here, replayed by the program on a
// private Xvfb with /TESTRECORDING and saved with /TESTSAVEIMAGE, read back
// by outside readers: a new layer, a text layer carrying the RTF of bold
// "Hello", its rename (with the icon as a TIFF beside the recording), the
// Multiply blend mode and 40 % opacity give a PSD of three layers
// (psd-tools) with that name, mode and opacity, whose only ink is the text
// layer's within the text's measured box, and a layered TIFF (tifffile)
// whose text-layer picture is that box. Skipped without Xvfb.
#include "actions/undo/layer_actions.h"
#include "app/program/recording_images.h"
#include "app/program/tests/program_process.h"
#include "dialogs/layers/layers_editor_actions.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/files/tests/file_test_support.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/x11/xvfb/xvfb_server.h"
#include "services/actions/action_manager.h"
#include "services/recording/action_recording_io.h"
#include "windows/drawing/rtf_text_converter.h"
#include "windows/drawing/text_layer_image.h"
#include "windows/drawing/text_run_style.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/x11_session.h"

using namespace program_process;

namespace {

constexpr int kCanvasWidth = 320, kCanvasHeight = 200;

paintcore::LayerTextObj* boldHello()
{
    const char* texts[] = {"Hello"};
    const TextRunStyle style =
        makeTextRunStyle("DejaVu Sans", 24, kyColorRGBA(0, 0, 0, 1), true, false, false, false, 0);
    const float origin[2] = {0, 0};
    auto* text = new paintcore::LayerTextObj(texts, &style, 1, 1, 1, 0, origin);
    text->Ref();
    return text;
}

class ProgramLayerRecordingX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x11_session::onPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is needed";
        m_xvfb = std::make_unique<x11test::XvfbServer>(1280, 1024);
        ASSERT_TRUE(m_xvfb->running());
        ::setenv("DISPLAY", m_xvfb->name().c_str(), 1);
    }

    // Records the actions (not performed here) into a recording file; an
    // action is stamped when it is made, so they are made while recording.
    std::string record(const std::vector<std::function<kyAction*()>>& makers)
    {
        kyActionManager& actions = kyActionManager::instance();
        actions.clearRecording();
        actions.startRecording();
        for (const auto& make : makers)
            actions.submitAction(make(), false);
        actions.stopRecording();
        const std::string path = env.root() + "/layers.xml";
        EXPECT_TRUE(kyActionRecordingIO::instance().saveRecording(kyString::IString(path.c_str())));
        EXPECT_EQ(commandOutput("xmllint --noout '" + path + "' 2>&1"), "");
        actions.clearRecording();
        return path;
    }

    int replay(const std::string& recording, const std::string& image)
    {
        const Child child =
            start(env,
                  {"/TESTRECORDING=" + recording, "/TESTSAVEIMAGE=" + image, "/CANVASX=" + std::to_string(kCanvasWidth),
                   "/CANVASY=" + std::to_string(kCanvasHeight)},
                  true);
        EXPECT_GT(child.pid, 0);
        const int code = exitCodeWithin(child);
        if (code != 0)
            ADD_FAILURE() << contents(child.outputPath) << contents(child.errorPath);
        return code;
    }

    PrivateEnvironment env;
    std::unique_ptr<x11test::XvfbServer> m_xvfb;
};

TEST_F(ProgramLayerRecordingX11, ATextLayerReplaysInsideItsMeasuredBox)
{
    paintcore::LayerTextObj* text = boldHello();
    const kyString::IString rtf = RtfTextConverter::instance().textObjToRtf(*text);
    const RasterizedText measured = rasterizeLayerText(*text, false);
    text->Unref();
    ASSERT_GT(measured.width, 0);
    // The icon a rename carries, written beside the recording as TIFF
    // through the imaging library, as the program writes it.
    ASSERT_TRUE(gdiplusAcquire());
    installRecordingImageFiles();
    std::vector<uint32_t> pixels(150 * 66, 0xff3060c0u);
    ilImageRef icon(new ilMBMemoryImg(pixels.data(), ilSize(150, 66, 1, 4), ilUInt8, ilInterleaved));
    const std::string recording =
        record({[] { return new ZnLayersEditorOperationAction(590, -1, kyString::IString()); },
                [&] { return new ZnLayersEditorOperationAction(602, -1, rtf); },
                [&] { return new ZnRenameLayerAction(true, true, u"Title", icon.get(), 3); },
                [] { return new ZnLayersEditorOperationAction(615, 3, kyString::IString()); },
                [] { return new ZnLayerTransparencyAction(0.4f, 1.0f, 3); }});
    EXPECT_NE(contents(recording).find("\\b"), std::string::npos) << "the RTF carries bold";

    // The PSD: three layers; ink (dark, opaque pixels) on the text layer
    // only, within the text's measured box.
    const std::string psd = env.root() + "/played.psd";
    ASSERT_EQ(replay(recording, psd), 0);
    const std::string layers = commandOutput(
        "/usr/bin/python3 -c \"import sys, psd_tools\n"
        "from PIL import Image\n"
        "d = psd_tools.PSDImage.open(sys.argv[1])\n"
        "print(len(list(d)), d.width, d.height)\n"
        "print(*[l.name for l in d], str(d[2].blend_mode).split('.')[-1], d[2].opacity)\n"
        "for layer in d:\n"
        "    rgba = layer.topil().convert('RGBA')\n"
        "    ink = Image.eval(rgba.convert('L'), lambda v: 255 if v < 128 else 0)\n"
        "    ink = Image.composite(ink, Image.new('L', rgba.size, 0), rgba.getchannel('A'))\n"
        "    box = ink.getbbox() or (0, 0, 0, 0)\n"
        "    print(box[2] - box[0], box[3] - box[1], sum(1 for v in ink.getdata() if v))\" '" +
        psd + "' 2>&1");
    std::istringstream lines(layers);
    int count = 0, width = 0, height = 0;
    lines >> count >> width >> height;
    EXPECT_EQ(count, 3) << layers;
    EXPECT_EQ(width, kCanvasWidth);
    EXPECT_EQ(height, kCanvasHeight);
    std::string bottom, middle, top, blend;
    int opacity = 0;
    lines >> bottom >> middle >> top >> blend >> opacity;
    EXPECT_EQ(top, "Title") << "the rename replayed";
    EXPECT_EQ(blend, "MULTIPLY");
    EXPECT_EQ(opacity, 102) << "0.4 of 255";
    for (int layer = 1; layer <= count; ++layer) {
        int inkWidth = 0, inkHeight = 0, ink = 0;
        lines >> inkWidth >> inkHeight >> ink;
        if (layer < 3) {
            EXPECT_EQ(ink, 0) << "layer " << layer << ": " << layers;
            continue;
        }
        EXPECT_GT(ink, 50) << layers;
        EXPECT_LE(inkWidth, measured.width + 1) << layers;
        EXPECT_LE(inkHeight, measured.height + 1) << layers;
        EXPECT_GT(inkWidth, measured.width / 2) << layers;
    }

    // The layered TIFF as tifffile lists it: the text layer's picture is the
    // measured box.
    const std::string tiff = env.root() + "/played.tif";
    ASSERT_EQ(replay(recording, tiff), 0);
    const std::string shapes = commandOutput(
        "/usr/bin/python3 -c \"import sys, tifffile\n"
        "top = tifffile.TiffFile(sys.argv[1]).pages[0]\n"
        "for p in [top] + list(top.pages):\n"
        "    print(p.shape[1], p.shape[0])\" '" +
        tiff + "' 2>&1");
    std::istringstream series(shapes);
    std::vector<std::pair<int, int>> sizes;
    for (int w = 0, h = 0; series >> w >> h;)
        sizes.emplace_back(w, h);
    // The picture, then its sub-files: the text layer, the renamed layer's
    // icon and the two other layers.
    ASSERT_EQ(sizes.size(), 5u) << shapes;
    EXPECT_EQ(sizes[0], std::make_pair(kCanvasWidth, kCanvasHeight)) << shapes;
    EXPECT_LE(sizes[1].first, measured.width + 1) << shapes;
    EXPECT_LE(sizes[1].second, measured.height + 1) << shapes;
    EXPECT_GT(sizes[1].first, measured.width / 2) << shapes;
    EXPECT_EQ(sizes[2], std::make_pair(150, 66)) << "the icon: " << shapes;
}

}  // namespace
