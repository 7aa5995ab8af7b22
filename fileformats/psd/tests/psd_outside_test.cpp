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

// What psd-tools and PIL make of the file at path, written from d with
// composite as its merged image: "ok\n", or the differences.
std::string outsideReading(ScratchFolder& folder, const std::string& path, ilImage* composite,
                           const kyLayeredDocument& d)
{
    std::ostringstream expect;
    expect << "size " << d.width << " " << d.height << "\n";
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
    const auto c = imageWords(composite);
    words.append(reinterpret_cast<const char*>(c.data()), c.size() * 4);
    std::ofstream(folder.file("ours.expect")) << expect.str();
    std::ofstream(folder.file("ours.expect.words"), std::ios::binary) << words;
    const ProgramRun run = runProgram({"/usr/bin/python3", script(), "read", path, folder.file("ours.expect")});
    EXPECT_EQ(run.status, 0);
    return run.output;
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

    EXPECT_EQ(outsideReading(folder, path, composite.get(), d), "ok\n");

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

// Along a painted shape's edge a row holds a short change, then a long
// transparent run, then another change: rows whose runs pass one group of
// 128 must keep every byte, in our reader and in the others.
TEST(PsdOutside, RowsWithLongRunsAfterShortChangesReadBackExactly)
{
    ScratchFolder folder;
    const int w = 640;
    const int gaps[] = {129, 130, 131, 257, 258, 259, 386, 387};
    const int h = int(sizeof gaps / sizeof gaps[0]);
    kyLayeredDocument d;
    d.width = w;
    d.height = h;
    kyLayerRecord dots;
    dots.name = "Dots";
    dots.image = makeImage(w, h, [&](int x, int y) {
        // Two dots, the gap, two dots, then transparent to the end.
        const int gap = gaps[y];
        const bool dot = x == 3 || x == 5 || x == 6 + gap || x == 8 + gap;
        return dot ? premultipliedPixel(x, y, 255) : 0u;
    });
    d.layers = {dots};
    ilImageRef composite = makeImage(w, h, [](int x, int y) { return premultipliedPixel(x, y, 255); });
    const std::string path = folder.file("dots.psd");
    ASSERT_TRUE(writePsdDocument(path, composite.get(), d, nullptr, nullptr));

    const PsdReadResult back = readPsdDocument(path, nullptr, nullptr);
    ASSERT_TRUE(back.loaded);
    ASSERT_EQ(back.document.layers.size(), 1u);
    EXPECT_EQ(imageWords(back.document.layers[0].image.get()), imageWords(dots.image.get()));
    EXPECT_EQ(outsideReading(folder, path, composite.get(), d), "ok\n");
}

TEST(PsdOutside, WeReadWhatPsdToolsWrites)
{
    ScratchFolder folder;
    const ProgramRun run = runProgram({"/usr/bin/python3", script(), "write", folder.path});
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"pil_rgb", "pil_rgba", "pil_grey", "psdtools_layers", "psdtools_layers_psb"})
        expectCase(folder.path, name);
}

// The largest difference of one channel between two pictures; 256 for
// pictures of different sizes.
int worstChannel(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int s = 0; s < 32; s += 8)
            worst = std::max(worst, std::abs(int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF)));
    return worst;
}

// A composite with transparency: the merged image is written as straight
// colour beside its alpha, so viewers of the merged image show the colours,
// and our reader gives the premultiplied composite back.
TEST(PsdOutside, MergedImageIsStraightColourWithItsAlpha)
{
    ScratchFolder folder;
    const int w = 9, h = 5;
    kyLayeredDocument d;
    d.width = w;
    d.height = h;
    d.layers = {canvasLayer("Only", w, h, 90, 3)};
    ilImageRef composite = makeImage(w, h, [](int x, int y) {
        return premultipliedPixel(x * 20 + 40, y * 50, x == 0 ? 0 : x == 1 ? 255 : 30 + 25 * x);
    });
    const std::string path = folder.file("alpha.psd");
    ASSERT_TRUE(writePsdDocument(path, composite.get(), d, nullptr, nullptr));

    std::string straight;
    const std::vector<std::uint32_t> words = imageWords(composite.get());
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t s = psdStraightWord(words[std::size_t(y) * w + std::size_t(x)]);
            for (int k = 0; k < 4; ++k)
                straight += char((s >> (8 * k)) & 0xFF);
        }
    std::ofstream(folder.file("alpha.rgba"), std::ios::binary) << straight;
    const ProgramRun run = runProgram({"/usr/bin/python3", script(), "merged", path, folder.file("alpha.rgba"),
                                       std::to_string(w), std::to_string(h)});
    EXPECT_EQ(run.output, "ok\n");

    ilImageRef flat = readPsdFlatImage(path);
    ASSERT_TRUE(flat);
    EXPECT_LE(worstChannel(imageWords(flat.get()), words), 1) << "unpremultiplied and premultiplied again";
}

// Straight RGBA bytes, top row first, as paint-core words.
std::vector<std::uint32_t> referenceWords(const std::string& path, int w, int h)
{
    const std::string bytes = fileBytes(path);
    std::vector<std::uint32_t> words;
    if (bytes.size() != std::size_t(w) * std::size_t(h) * 4)
        return words;
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + (std::size_t(y) * w + x) * 4;
            const std::uint32_t a = p[3];
            std::uint32_t word = a << 24;
            for (int k = 0; k < 3; ++k)
                word |= (a == 255 ? p[k] : (p[k] * a + 128) / 255) << (8 * k);
            words.push_back(word);
        }
    return words;
}

// CMYK within 1 of ImageMagick's conversion without a profile (its rounding
// of the 16-bit products); the indexed merged image through its colour table
// exactly as psd-tools shows it; 16-bit merged image and layer within 1 of
// psd-tools' reduction (it truncates v / 256, we round v / 257).
TEST(PsdOutside, OtherColourModesAndDepthsReadAsTheirReferences)
{
    ScratchFolder folder;
    const ProgramRun run = runProgram({"/usr/bin/python3", script(), "modes", folder.path});
    ASSERT_EQ(run.status, 0) << run.output;
    const int w = 13, h = 7;
    const struct {
        const char* name;
        int tolerance;
    } cases[] = {{"cmyk", 1}, {"indexed", 0}, {"rgb16", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".psd");
        std::string refusal = "unset";
        ilImageRef flat = readPsdFlatImage(path, &refusal);
        ASSERT_TRUE(flat);
        EXPECT_EQ(refusal, "");
        EXPECT_LE(worstChannel(imageWords(flat.get()), referenceWords(folder.file(std::string(c.name) + ".ref"), w, h)),
                  c.tolerance);
        const PsdReadResult r = readPsdDocument(path, nullptr, nullptr);
        EXPECT_TRUE(r.loaded);
        ASSERT_FALSE(r.document.layers.empty());
        if (std::string(c.name) != "rgb16") {
            EXPECT_EQ(imageWords(r.document.layers[0].image.get()), imageWords(flat.get()))
                << "without layers the merged image is the document";
        }
    }
    const PsdReadResult deep = readPsdDocument(folder.file("rgb16.psd"), nullptr, nullptr);
    ASSERT_EQ(deep.document.layers.size(), 1u);
    EXPECT_EQ(deep.document.layers[0].name, "Deep");
    EXPECT_LE(worstChannel(imageWords(deep.document.layers[0].image.get()),
                           referenceWords(folder.file("rgb16_layer.ref"), w, h)),
              1);
}

}  // namespace
