// psd-tools and PIL as outside readers and writers: they read our files as
// we meant them, and we read theirs.
#include "fileformats/psd/psd_writer.h"
#include "psd_test_support.h"

namespace {

std::string script() { return std::string(QM_PSD_SCRIPTS) + "/check_psd.py"; }

kyLayerRecord canvasLayer(const char* name, int w, int h, int alpha, int seed)
{
    kyLayerRecord l;
    l.name = name;
    l.image = makeImage(w, h, [=](int x, int y) { return premultipliedPixel(x + seed, y * 2, alpha); });
    return l;
}

TEST(PsdOutside, PsdToolsAndPilReadOurFileAsWritten)
{
    ScratchFolder folder;
    const int w = 11, h = 6;
    kyLayeredDocument d;
    d.width = w;
    d.height = h;
    // Top first, as the record keeps them; the file lists them bottom first.
    kyLayerRecord over = canvasLayer("Overlay", w, h, 255, 4);
    over.blendMode = 4;
    over.locked = true;
    over.colorTag = 2;
    kyLayerRecord screen = canvasLayer("Screen it", w, h, 77, 1);
    screen.blendMode = 3;
    screen.visible = false;
    kyLayerRecord add = canvasLayer("Add", w, h, 0, 2);
    add.blendMode = 2;
    kyLayerRecord multiply = canvasLayer("Multiply", w, h, 128, 3);
    multiply.blendMode = 1;
    multiply.opacity = 0.5f;
    multiply.colorTag = 7;
    kyLayerRecord normal;
    normal.image = makeImage(w, h, [](int x, int y) { return x == y ? 0x80204080u : premultipliedPixel(x, y, 200); });
    d.layers = {over, screen, add, multiply, normal};
    ilImageRef composite = makeImage(w, h, [](int x, int y) { return premultipliedPixel(x * 3, y + 7, 255); });
    const std::string path = folder.file("ours.psd");
    ASSERT_TRUE(writePsdDocument(path, composite.get(), d, nullptr, nullptr));

    std::ostringstream expect;
    expect << "size " << w << " " << h << "\n";
    const char* keys[] = {"norm", "mul ", "lddg", "scrn", "over"};
    std::string words;
    for (std::size_t i = d.layers.size(); i-- > 0;) {
        const kyLayerRecord& l = d.layers[i];
        const std::string name = l.name.empty() ? "Layer 001" : l.name;
        expect << "layer " << name << "|" << int(l.opacity * 255) << "|" << l.visible << "|" << keys[l.blendMode] << "|"
               << l.colorTag << "|" << l.locked << "\n";
        const auto v = imageWords(l.image.get());
        words.append(reinterpret_cast<const char*>(v.data()), v.size() * 4);
    }
    const auto c = imageWords(composite.get());
    words.append(reinterpret_cast<const char*>(c.data()), c.size() * 4);
    std::ofstream(folder.file("ours.expect")) << expect.str();
    std::ofstream(folder.file("ours.expect.words"), std::ios::binary) << words;
    const ProgramRun run = runProgram({"/usr/bin/python3", script(), "read", path, folder.file("ours.expect")});
    EXPECT_EQ(run.output, "ok\n");
    EXPECT_EQ(run.status, 0);

    // psd-tools parses our file and saves it again; we read its copy as ours.
    const std::string copy = folder.file("copy.psd");
    ASSERT_EQ(runProgram({"/usr/bin/python3", script(), "resave", path, copy}).output, "ok\n");
    const PsdReadResult mine = readPsdDocument(path, nullptr, nullptr);
    const PsdReadResult theirs = readPsdDocument(copy, nullptr, nullptr);
    ASSERT_TRUE(theirs.loaded);
    ASSERT_EQ(theirs.document.layers.size(), mine.document.layers.size());
    for (std::size_t i = 0; i < mine.document.layers.size(); ++i) {
        const kyLayerRecord& a = mine.document.layers[i];
        const kyLayerRecord& b = theirs.document.layers[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.blendMode, b.blendMode);
        EXPECT_EQ(a.visible, b.visible);
        EXPECT_EQ(a.locked, b.locked);
        EXPECT_EQ(a.colorTag, b.colorTag);
        EXPECT_EQ(a.opacity, b.opacity);
        EXPECT_EQ(imageWords(a.image.get()), imageWords(b.image.get()));
    }
}

TEST(PsdOutside, WeReadWhatPsdToolsWrites)
{
    ScratchFolder folder;
    const ProgramRun run = runProgram({"/usr/bin/python3", script(), "write", folder.path});
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"pil_rgb", "pil_rgba", "pil_grey", "psdtools_layers"})
        expectCase(folder.path, name);
}

}  // namespace
