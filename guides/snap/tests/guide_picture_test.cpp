// The scope erases and composes only the cells (or the lines' boxes) its
// strokes reach: on a first drawing and on a redraw the picture equals the
// one composed whole, and a redraw equals a first drawing of the same lines.
#include "guides/snap/guide_picture.h"
#include "guides/snap/tests/guide_fixture.h"

#include <cstdint>
#include <vector>

using guide_test::GuideFixture;

namespace {

class GuidePicture : public GuideFixture {
protected:
    // A slanted line and a path of short steps (composed in cells), or a
    // cross of lines along the axes as the symmetry guide draws them
    // (composed in the lines' own boxes).
    void draw(ZnGuidePicture& picture, bool cross, float shift)
    {
        GuidePictureScope scope(picture, 300, 200);
        ASSERT_TRUE(scope.ready());
        if (cross) {
            const float down[4] = {150.0f + shift, 0.0f, 150.0f + shift, 200.0f};
            const float across[4] = {0.0f, 100.0f - shift, 300.0f, 100.0f - shift};
            scope.guideLine(down, GuidePictureScope::penStyle(1.0f));
            scope.guideLine(across, GuidePictureScope::penStyle(1.0f));
            scope.finish();
            return;
        }
        const float line[4] = {10.0f + shift, 20.0f, 280.0f, 185.0f - shift};
        scope.guideLine(line, GuidePictureScope::penStyle(1.0f));
        std::vector<float> path;
        for (int i = 0; i <= 40; ++i) {
            path.push_back(40.0f + 5.5f * float(i) + shift);
            path.push_back(150.0f - 0.06f * float(i * i));
        }
        scope.setInterpolation(paintcore::StrokeParms::kPath);
        scope.stroke(path.data(), int(path.size() / 2), GuidePictureScope::penStyle(2.0f));
        scope.finish();
    }
    // The picture as composing all of it gives.
    std::vector<std::uint32_t> composedWhole(ZnGuidePicture& picture)
    {
        paint.ComposeViewBoxes({ilTile(0, 0, 0, 300, 200, 1)}, picture.stack());
        return picturePixels(picture.image());
    }
};

TEST_F(GuidePicture, ComposingTheDrawnCellsGivesThePictureComposedWhole)
{
    // Redrawn far off, a pixel on (the last drawing's boxes and the new ones
    // overlap) and in place.
    for (bool cross : {false, true}) {
        ZnGuidePicture picture;
        draw(picture, cross, 0.0f);
        const std::vector<std::uint32_t> first = picturePixels(picture.image());
        EXPECT_EQ(first, composedWhole(picture)) << "a first drawing, cross " << cross;
        for (float shift : {37.0f, 38.0f, 38.0f, 0.5f}) {
            const DitherKept dither;
            draw(picture, cross, shift);
            const std::vector<std::uint32_t> redrawn = picturePixels(picture.image());
            if (shift == 37.0f) {
                EXPECT_NE(redrawn, first);
            }
            EXPECT_EQ(redrawn, composedWhole(picture)) << "a redraw, cross " << cross << ", shift " << shift;
            // What the last drawing left in the layer was erased.
            dither.restore();
            ZnGuidePicture fresh;
            draw(fresh, cross, shift);
            EXPECT_EQ(redrawn, picturePixels(fresh.image()))
                << "a first drawing, cross " << cross << ", shift " << shift;
        }
    }
}

}  // namespace
