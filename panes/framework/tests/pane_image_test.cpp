// The pane's drawing: a pane of two items draws, pixel for pixel, the
// picture PIL composes from the same generated artwork; only the dirty parts
// of items are drawn again.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "pane_fixture.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "script_runner.h"
#include "ui/color.h"
#include "ui/image.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace panes_test;

namespace {

// Draws through a pane, or through ZnPaneImage straight onto target, and holds the resulting words
// against a second way of making the same picture. The first test passes them through a file to a
// Python script; the drawing tests after it write a pattern into target, draw, read the words,
// write the same pattern again and let ImageBlender do the same job. The comparison is exact, so
// rounding and clipping have to agree to the last bit. Target and the pane's scale are shared
// state, hence the fresh ground before each drawing.
class PaneImageTest : public PaneTest {
protected:
    void SetUp() override
    {
        // The base goes first: it starts GDI+ and names the module whose resources hold the
        // pictures asked for below.
        PaneTest::SetUp();
        pane = new ZnPane;
        close = new kyUI::WindowLayoutItem("close");
        close->setPosition(5, 7)->setSize(13, 13);
        // The four names belong to states 0 to 3 in order; state 1, which the first test switches
        // to, is the over picture.
        close->setRep(new ZnPaneItemImageRep(-1, u"pane_close.png", u"pane_close_over.png", u"pane_close_over.png",
                                             u"pane_close.png"));
        pane->rootLayout()->appendItem(close.get());
        track = new kyUI::WindowLayoutItem("track");
        track->setPosition(30, 3)->setSize(16, 42);
        // The last argument asks for a stretched picture, so the track fills its 16 x 42 item.
        // That is why its entry for the script carries a size while the close picture's has only a
        // place.
        setItemImages(track.get(), u"scrollbar_v_bkg.png", u"scrollbar_v_bkg.png", u"scrollbar_v_bkg_pressed.png",
                      u"scrollbar_v_bkg.png", true);
        pane->rootLayout()->appendItem(track.get());
        pane->rootLayout()->setFrame(kyUI::Rectangle(0, 0, kWidth, kHeight));
        target = kyUI::Image::createImage(kWidth, kHeight, nullptr);
    }
    void TearDown() override
    {
        // The pane is let go while the factory and GDI+ are still there. Left to the member's
        // destructor, this reference would last until after the base has released both.
        pane.reset();
        PaneTest::TearDown();
    }
    void render(const std::vector<kyUI::Rectangle>& dirty)
    {
        // Walks the pane as an update would, with target as the surface. An empty dirty list
        // stands for the whole pane: the first test passes one and expects both items drawn.
        ky::RefPtr<kyUI::WindowUpdateContext> context(new kyUI::WindowUpdateContext(pane.get(), target.get()));
        context->dirtyRects = dirty;
        pane->traverse(*context);
    }
    std::vector<uint32_t> words()
    {
        std::vector<uint32_t> out(kWidth * kHeight);
        target->image()->readTile(0, 0, 0, kWidth, kHeight, 1, out.data(), 0, 0, 0, kWidth, kHeight, 1);
        return out;
    }
    // The number of pixels that differ from PIL's picture (-1: no answer).
    int differingFromPil(const std::vector<std::string>& items)
    {
        const std::string raw = temporaryPath("pane-image");
        const std::vector<uint32_t> pixels = words();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the script opens the file. A named stream would need closing first. The file has
        // no header, just 64 * 52 * 4 = 13312 bytes, so the script is told the size.
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size() * 4));
        // 40, 90 and 160 are the colour fillBackground() lays down; change one and the other must
        // follow, or every background pixel differs.
        std::vector<std::string> args{QM_PANE_COMPOSE_SCRIPT,
                                      QM_PANE_PICTURES_SCRIPT,
                                      raw,
                                      std::to_string(kWidth),
                                      std::to_string(kHeight),
                                      "40",
                                      "90",
                                      "160"};
        // Each item is name:x:y, with :width:height added for a stretched one, in the order they
        // are to be composed.
        args.insert(args.end(), items.begin(), items.end());
        const std::string answer = runPython(args);
        unlink(raw.c_str());
        // Without this, stoi would throw on an empty answer. As -1 it fails the tests' comparison
        // with 0 like any other mismatch.
        if (answer.empty())
            return -1;
        // Only the leading number is parsed; the full answer is kept so a failed expectation can
        // print it.
        report = answer;
        return std::stoi(answer);
    }
    void fillBackground()
    {
        ky::RefPtr<kyUI::Color> blue;
        kyUI::makeColor(blue, 40, 90, 160, 255);
        kyUI::Image::fill(target.get(), blue.get(), true);
    }

    // Both sizes are even, so at scale 2 the target is exactly 32 x 26 units.
    static constexpr int kWidth = 64, kHeight = 52;
    ky::RefPtr<ZnPane> pane;
    ky::RefPtr<kyUI::WindowLayoutItem> close, track;
    ky::RefPtr<kyUI::Image> target;
    std::string report;
};

TEST_F(PaneImageTest, TwoItemsDrawWhatPilComposesFromTheSameArtwork)
{
    fillBackground();
    render({});
    EXPECT_EQ(differingFromPil({"pane_close.png:5:7", "scrollbar_v_bkg.png:30:3:16:42"}), 0) << report;

    // The over state, drawn again only where it is dirty.
    close->rep()->setState(1);
    fillBackground();
    // The close item covers x 5 to 17 and y 7 to 19, inside this square, and the track begins at x
    // 30, outside it. The ground was filled anew, so a track drawn all the same would count as
    // differing pixels.
    render({kyUI::Rectangle(0, 0, 25, 25)});
    EXPECT_EQ(differingFromPil({"pane_close_over.png:5:7"}), 0) << report;
}

// A fill leaves the words the blender's fill over the same picture leaves:
// an opaque colour clipped at every edge, and a see-through one.
TEST_F(PaneImageTest, AFillLeavesWhatTheBlendersFillLeaves)
{
    // Whole units: a rectangle at -4.5 starts at -4 as the pane rounds it.
    struct Case {
        const char* what;
        // The pane's fill gets x and y, the blender gets X and Y, already in whole pixels; width
        // and height are the same for both.
        double x, y;
        int X, Y, w, h, alpha;
    } const cases[] = {
        {"inside", 3, 4, 3, 4, 10, 6, 255},
        {"across the low corner", -4.5, -1.5, -4, -1, 12, 9, 255},
        {"across the high corner", kWidth - 4, kHeight - 3, kWidth - 4, kHeight - 3, 10, 10, 255},
        {"outside", -20.5, -20.5, -20, -20, 5, 5, 255},
        {"no width", 5, 5, 5, 5, 0, 4, 255},
        {"the whole picture", 0, 0, 0, 0, kWidth, kHeight, 255},
        {"see-through", 3, 4, 3, 4, 10, 6, 128},
    };
    std::vector<uint32_t> pattern(kWidth * kHeight);
    // Multiplying by a large odd number scatters the colour bits, so neighbours differ and a fill
    // that is off by one pixel shows. The or makes every pixel opaque.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
    for (const Case& c : cases) {
        ky::RefPtr<kyUI::Color> colour;
        kyUI::makeColor(colour, 10, 200, 30, c.alpha);
        target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
        ky::RefPtr<ZnPaneImage> image(new ZnPaneImage(pane.get(), target.get()));
        image->fillRect(colour.get(), c.x, c.y, c.w, c.h);
        const std::vector<uint32_t> filled = words();

        target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
        paintcore::ResourceRef<paintcore::ImageBlender> blender(new paintcore::ImageBlender(target->image()));
        // Over serves all the cases: at alpha 255 it simply leaves the colour, and only the
        // see-through case mixes with the pattern.
        blender->SetBlendType(paintcore::ImageBlender::Over);
        const uint32_t pixel = colour->toPixel();
        blender->FillRect(c.X, c.Y, c.w, c.h, &pixel);
        EXPECT_EQ(filled, words()) << c.what;
    }
}

// An opaque picture's part is copied: the words the blender's copy of the
// same part leaves, clipped at every edge of both pictures.
TEST_F(PaneImageTest, AnOpaquePicturesPartLeavesWhatTheBlendersCopyLeaves)
{
    constexpr int kPw = 9, kPh = 7;
    ilImageRef picture(new ilMBMemoryImg(ilSize(kPw, kPh, 1, 4), ilUInt8, ilInterleaved));
    // Four interleaved 8-bit channels make one 32-bit word per pixel, so the buffer can be written
    // as words.
    auto* pixels = static_cast<uint32_t*>(static_cast<ilMBMemoryImg*>(picture.get())->getBuffer());
    // The highest product, 62 * 40503 = 2511186, still fits in the 24 colour bits, so all 63
    // pixels differ and a part taken from the wrong place is noticed.
    for (int i = 0; i < kPw * kPh; ++i)
        pixels[i] = 0xff000000u | uint32_t(i * 40503u);
    ky::RefPtr<kyUI::Image> source(new kyUI::Image(picture.get(), 1.0f));
    // Set by hand, and true of this picture: every word above has alpha 255.
    source->setOpaque(true);
    struct Case {
        const char* what;
        int x, y, rx, ry, rw, rh;  // the picture's place, and the part of it drawn
    } const cases[] = {
        {"inside", 5, 6, 0, 0, kPw, kPh},
        {"across the low corner", -3, -2, 0, 0, kPw, kPh},
        {"across the high corner", kWidth - 4, kHeight - 3, 0, 0, kPw, kPh},
        {"a part of the picture", 10, 12, 2, 3, 5, 3},
        {"a part wider than the picture", 10, 12, 4, 1, 20, 20},
        {"outside", -30, 5, 0, 0, kPw, kPh},
    };
    std::vector<uint32_t> pattern(kWidth * kHeight);
    // Here the ground's alphas are 128 or more, not all full. The comparison covers the whole
    // target, so words outside the part must also come through with their alpha unchanged.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = 0x80000000u | uint32_t(i * 2654435761u >> 8);
    for (const Case& c : cases) {
        target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
        ky::RefPtr<ZnPaneImage> image(new ZnPaneImage(pane.get(), target.get()));
        image->drawImagePart(nullptr, source.get(), c.x, c.y, kyUI::Rectangle(c.rx, c.ry, c.rw, c.rh));
        const std::vector<uint32_t> drawn = words();

        target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
        paintcore::ResourceRef<paintcore::ImageBlender> blender(new paintcore::ImageBlender(target->image()));
        blender->SetBlendType(paintcore::ImageBlender::Copy);
        // The place is that of the whole picture, not of the part, so the part's offset is added
        // to it. The part is first trimmed to the picture: 4, 1, 20, 20 becomes min(20, 9 - 4) = 5
        // by min(20, 7 - 1) = 6 pixels, landing at 14, 13.
        blender->Blend(c.x + c.rx, c.y + c.ry, std::min(c.rw, kPw - c.rx), std::min(c.rh, kPh - c.ry), picture.get(),
                       c.rx, c.ry, nullptr);
        EXPECT_EQ(drawn, words()) << c.what;
    }
}

// A picture of width x height premultiplied words whose alphas follow `alphas`
// (0: clear and full only, 1: every alpha, 2: full only).
ilImageRef patternPicture(int width, int height, int alphas)
{
    ilImageRef picture(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    auto* pixels = static_cast<uint32_t*>(static_cast<ilMBMemoryImg*>(picture.get())->getBuffer());
    for (int i = 0; i < width * height; ++i) {
        // The product wraps at 32 bits on purpose; its top byte serves as alpha and the lower
        // three as colours.
        const uint32_t mix = uint32_t(i) * 2654435761u;
        // Reads as: kind 1 takes the top byte, kind 0 is clear where the top bit is set, all else
        // is full. For kind 1 the step below then overrides five pixels in every fifteen: 0 to 4
        // are clear, 5 to 14 keep their own alphas, 15 to 19 are full, 20 to 29 keep theirs, 30 to
        // 34 are clear again. The index runs on across row ends, so the runs do too.
        uint32_t alpha = alphas == 1 ? mix >> 24 : alphas == 0 && (mix >> 31) ? 0 : 255;
        // Runs of one alpha as well as single pixels, both sides of four.
        if (alphas == 1 && (i / 5) % 3 == 0)
            alpha = (i / 15) % 2 ? 255 : 0;
        uint32_t word = alpha << 24;
        // Premultiplies each channel, cutting the fraction: 200 under alpha 128 becomes 25600 /
        // 255 = 100. No channel can exceed its alpha, and a clear pixel is the word 0.
        for (int c = 0; c < 3; ++c)
            word |= (((mix >> (8 * c)) & 0xFF) * alpha / 255) << (8 * c);
        pixels[i] = word;
    }
    return picture;
}

// A picture that is not opaque is composited over: its part leaves the
// words the blender's over leaves, at scales 1 and 2, for pictures of
// every kind of alpha, clipped at every edge of both pictures; an opaque one
// drawn as a whole leaves them too.
TEST_F(PaneImageTest, APicturesPartLeavesWhatTheBlendersOverLeaves)
{
    constexpr int kPw = 11, kPh = 7;
    struct Case {
        const char* what;
        // Half the target is its full width at scale 2. The high corner case starts at unit 28 and
        // is 11 wide: it ends at pixel 39 at scale 1, and at scale 2 would reach 78 and is cut at
        // 64.
        int x, y, rx, ry, rw, rh;  // the picture's place, and the part of it drawn (units)
    } const cases[] = {
        {"inside", 5, 6, 0, 0, kPw, kPh},
        {"across the low corner", -3, -2, 0, 0, kPw, kPh},
        {"across the high corner", kWidth / 2 - 4, kHeight / 2 - 3, 0, 0, kPw, kPh},
        {"a part of the picture", 10, 12, 2, 3, 5, 3},
        {"a part one pixel wide", 10, 12, 4, 1, 1, 5},
        {"a part wider than the picture", 10, 12, 4, 1, 20, 20},
        {"outside", -30, 5, 0, 0, kPw, kPh},
    };
    std::vector<uint32_t> pattern(kWidth * kHeight);
    // Alpha is 128 throughout and the mask keeps every channel at 127 or less, so the ground is a
    // valid premultiplied picture and over has to mix its alpha as well as its colours.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = 0x80000000u | (uint32_t(i * 2654435761u >> 8) & 0x7f7f7fu);
    for (const int n : {1, 2})
        for (const int alphas : {0, 1, 2}) {
            pane->setScaleFactor(float(n));
            // The picture holds its pixels at the pane's scale.
            ilImageRef picture = patternPicture(kPw * n, kPh * n, alphas);
            ky::RefPtr<kyUI::Image> source(new kyUI::Image(picture.get(), float(n)));
            // True only for kind 2, since kinds 0 and 1 both contain clear pixels. Kind 2
            // therefore tests that drawing a picture marked opaque gives the same words as over.
            source->setOpaque(isOpaqueMemoryImage(picture.get()));
            for (const Case& c : cases) {
                const std::string what =
                    std::string(c.what) + " at scale " + std::to_string(n) + ", alphas " + std::to_string(alphas);
                target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
                ky::RefPtr<ZnPaneImage> image(new ZnPaneImage(pane.get(), target.get()));
                image->drawImagePart(nullptr, source.get(), c.x, c.y, kyUI::Rectangle(c.rx, c.ry, c.rw, c.rh));
                const std::vector<uint32_t> part = words();
                target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
                // The same ZnPaneImage draws again on the restored pattern, this time without a
                // part.
                image->drawImageAt(nullptr, source.get(), c.x, c.y);
                const std::vector<uint32_t> whole = words();

                target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
                paintcore::ResourceRef<paintcore::ImageBlender> blender(new paintcore::ImageBlender(target->image()));
                blender->SetBlendType(paintcore::ImageBlender::Over);
                // Trimming is done in units and scaled afterwards. At scale 2 the part 4, 1, 20,
                // 20 of a picture at 10, 12 becomes 14 x 12 pixels, read from 8, 2 and blended at
                // 28, 26.
                blender->Blend((c.x + c.rx) * n, (c.y + c.ry) * n, std::min(c.rw, kPw - c.rx) * n,
                               std::min(c.rh, kPh - c.ry) * n, picture.get(), c.rx * n, c.ry * n, nullptr);
                EXPECT_EQ(part, words()) << what;

                target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
                blender->Blend(c.x * n, c.y * n, kPw * n, kPh * n, picture.get(), 0, 0, nullptr);
                EXPECT_EQ(whole, words()) << what << ", whole";
            }
        }
}

// Tiles laid over a rectangle leave what the blender's over of the same
// tiling leaves, opaque tiles or not, at scales 1 and 2, clipped at every
// edge of the target.
TEST_F(PaneImageTest, TilesLeaveWhatTheBlendersOverOfTheTilingLeaves)
{
    constexpr int kTw = 3, kTh = 5;
    struct Case {
        const char* what;
        // With 3 x 5 tiles, 17 x 9 units need five whole tiles and two columns of a sixth across,
        // and one whole tile and four rows of another down.
        int x, y, w, h;  // the rectangle tiled (units)
    } const cases[] = {
        {"one tile", 4, 5, kTw, kTh},
        {"tiles and parts of tiles", 4, 5, 17, 9},
        {"less than one tile", 6, 2, 2, 3},
        {"across the low corner", -5, -4, 14, 12},
        {"across the high corner", kWidth / 2 - 6, kHeight / 2 - 4, 13, 11},
    };
    std::vector<uint32_t> pattern(kWidth * kHeight);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = 0x80000000u | (uint32_t(i * 40503u) & 0x7f7f7fu);
    for (const int n : {1, 2})
        for (const int alphas : {0, 1, 2}) {
            pane->setScaleFactor(float(n));
            ilImageRef tile = patternPicture(kTw * n, kTh * n, alphas);
            ky::RefPtr<kyUI::Image> source(new kyUI::Image(tile.get(), float(n)));
            source->setOpaque(isOpaqueMemoryImage(tile.get()));
            for (const Case& c : cases) {
                const std::string what =
                    std::string(c.what) + " at scale " + std::to_string(n) + ", alphas " + std::to_string(alphas);
                target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
                ky::RefPtr<ZnPaneImage> image(new ZnPaneImage(pane.get(), target.get()));
                image->tileImage(source.get(), kyUI::Rectangle(c.x, c.y, c.w, c.h));
                const std::vector<uint32_t> tiled = words();

                // The pane places the tiling as it rounds (-4.5 to -4).
                const auto placed = [n](int v) { return static_cast<int>(v * n + 0.5); };
                const int w = c.w * n, h = c.h * n;
                // The reference is made in two steps: tiles laid from the corner of a picture as
                // big as the rectangle, then one blend. Clipping at the target's edge thus cannot
                // shift where the tiles begin.
                ilImageRef tiling(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
                // Cleared first, so that nothing already in the buffer can end up in the tiling.
                std::fill_n(static_cast<uint32_t*>(static_cast<ilMBMemoryImg*>(tiling.get())->getBuffer()),
                            std::size_t(w) * std::size_t(h), 0u);
                ASSERT_TRUE(kyUI::Image::tileImageRaw(tiling.get(), tile.get(), kyUI::Rectangle(0, 0, w, h), true));
                target->image()->writeTile(0, 0, 0, kWidth, kHeight, 1, pattern.data(), 0, 0, 0, kWidth, kHeight, 1);
                paintcore::ResourceRef<paintcore::ImageBlender> blender(new paintcore::ImageBlender(target->image()));
                blender->SetBlendType(paintcore::ImageBlender::Over);
                // The cast cuts toward zero, so a negative corner moves in by one pixel: -5 lands
                // on -4 at scale 1 and on -9 at scale 2, while 4 stays 4. The size does not
                // change. The drawImagePart cases, in contrast, expect -3 to stay -3.
                blender->Blend(placed(c.x), placed(c.y), w, h, tiling.get(), 0, 0, nullptr);
                EXPECT_EQ(tiled, words()) << what;
            }
        }
}

// Only a picture whose every alpha is full may be copied instead of
// composited.
TEST(PaneHelpers, APictureIsOpaqueOnlyWhenEveryAlphaIsFull)
{
    struct Case {
        const char* what;
        int channels;
        uint32_t odd;  // one pixel's word among opaque grey ones
        bool opaque;
    } cases[] = {
        {"all full", 4, 0xff808080u, true},           {"one alpha 254", 4, 0xfe808080u, false},
        {"one clear pixel", 4, 0x00000000u, false},   {"full alpha, colour bits all clear", 4, 0xff000000u, true},
        {"not four channels", 1, 0xffffffffu, false},
    };
    for (const Case& c : cases) {
        ilImageRef image(new ilMBMemoryImg(ilSize(7, 5, 1, c.channels), ilUInt8, ilInterleaved));
        auto* memory = static_cast<ilMBMemoryImg*>(image.get());
        // A one-channel picture has only 35 bytes, too few for 35 words. It stays unwritten, as
        // its channel count alone must decide the answer.
        if (c.channels == 4) {
            auto* words = static_cast<uint32_t*>(memory->getBuffer());
            for (int i = 0; i < 35; ++i)
                words[i] = 0xff808080u;
            // Pixel 23 is column 2 of row 3 in the 7 x 5 picture, away from the edges, so looking
            // at the first pixel or the corners would not find it.
            words[23] = c.odd;
        }
        EXPECT_EQ(isOpaqueMemoryImage(image.get()), c.opaque) << c.what;
    }
    // No picture counts as not opaque, so it is not an error to ask.
    EXPECT_FALSE(isOpaqueMemoryImage(nullptr));
}

}  // namespace
