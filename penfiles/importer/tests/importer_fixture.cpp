/*
 * Prepares what an importer test needs: the constructor installs the paint manager, SetUp makes
 * the folder and then starts the manager with a stack, a layer and a brush. The write helpers
 * depend on that folder, and the counting helpers read pixels back from the current stack.
 */
#include "penfiles/importer/tests/importer_fixture.h"

#include "penfiles/inkml_definitions.h"
#include "penfiles/inkml_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace importer_testing {

// Filled from the inside out; an empty PenLayer still becomes a layer, which lets tests leave
// gaps.
Epos::Document makeDocument(const std::vector<PenLayer>& layers)
{
    Epos::Document document;
    for (const PenLayer& penLayer : layers) {
        Epos::Layer layer;
        for (const PenStroke& penStroke : penLayer) {
            Epos::Stroke stroke;
            for (const auto& point : penStroke)
                stroke.add(Epos::Point(point.first, point.second, 0.0, 1023, 0, 0, 0));
            layer.add(stroke);
        }
        document.add(layer);
    }
    // Without this flag renderLayer and countLayers treat the document as having nothing in it.
    document.loaded.set(true);
    return document;
}

ImporterTest::ImporterTest() : manager(paintcore::PaintManager::Instance()) { PaintManagerServices::install(&manager); }

ImporterTest::~ImporterTest()
{
    // The folder is still empty when SetUp failed to create it, and then there is nothing to
    // remove.
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}

void ImporterTest::SetUp()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/importer-XXXXXX";
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;

    manager.Startup();
    // Index 0 is the stack the tests pass to the importer.
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 0);
    firstLayer = AddLayer();
    paintcore::StrokeParms stroke;
    stroke.interpolator = paintcore::StrokeParms::kStraight;
    stroke.maxRadius = 2.0f;
    paintcore::PaintParms paint;
    paint.color = kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
    paint.minRadius = paint.maxRadius = 2.0f;
    paint.minOpacity = paint.maxOpacity = 1.0f;
    ASSERT_EQ(manager.ApplyBrushParms(stroke, paint), 0);
}

int ImporterTest::AddLayer()
{
    paintcore::LayerStack* stack = manager.GetCurrentLayerStack();
    stack->AddLayer(nullptr, nullptr, false, false, 0, false, 0, paintcore::LayerStack::kCurrent, false, 0, 0, false);
    return stack->GetCurrentLayerHandle();
}

kyOS::Filename ImporterTest::WriteWac(const Epos::Document& document, const std::string& name)
{
    const std::string path = folder + "/" + name;
    // saveDocument takes a pointer to a document it may change, and the caller's is const.
    Epos::Document copy = document;
    Epos::DefaultInkMLDefinitions definitions;
    EXPECT_TRUE(Epos::saveDocument(path.c_str(), &copy, &definitions));
    return kyOS::Filename(path.c_str());
}

kyOS::Filename ImporterTest::WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = folder + "/" + name;
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return kyOS::Filename(path.c_str());
}

int ImporterTest::PaintedCount(ilImage* image, int width, int height)
{
    std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 4);
    image->readTileBox(0, 0, 0, width, height, 1, bytes.data());
    int count = 0;
    // Alpha is the last of four bytes: for two pixels, bytes 3 and 7 are looked at.
    for (size_t i = 3; i < bytes.size(); i += 4)
        count += bytes[i] != 0;
    return count;
}

int ImporterTest::PaintedCount(int handle)
{
    paintcore::Layer* layer = Stack().FindLayerByHandle(handle);
    EXPECT_NE(layer, nullptr);
    // EXPECT_NE does not stop the test; -1 matches neither a check for 0 nor one for more than 0.
    if (!layer)
        return -1;
    int x = 0, y = 0, width = 0, height = 0;
    manager.GetCanvasSize(&x, &y, &width, &height, -2);
    return PaintedCount(layer->GetColorImage(), width, height);
}

std::vector<int> ImporterTest::Handles()
{
    std::vector<int> handles;
    // Positions count from 1 at the bottom, so the first handle is the lowest layer.
    for (int position = 1; position <= Stack().GetLayerCount(); ++position)
        handles.push_back(Stack().FindLayer(position)->GetHandle());
    return handles;
}

}  // namespace importer_testing
