// The scope composes only the cells its strokes reach: on a first drawing
// and on a redraw the picture equals the one composed whole.
#include "guides/snap/guide_picture.h"
#include "guides/snap/tests/guide_fixture.h"

#include <cstdint>
#include <vector>

using guide_test::GuideFixture;

namespace {

class GuidePicture : public GuideFixture {
protected:
    // A slanted line, and a path of short steps.
    void draw(ZnGuidePicture& picture, float shift)
    {
        GuidePictureScope scope(picture, 300, 200);
        ASSERT_TRUE(scope.ready());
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
    ZnGuidePicture picture;
    draw(picture, 0.0f);
    const std::vector<std::uint32_t> first = picturePixels(picture.image());
    EXPECT_EQ(first, composedWhole(picture)) << "a first drawing";
    draw(picture, 37.0f);
    const std::vector<std::uint32_t> redrawn = picturePixels(picture.image());
    EXPECT_NE(redrawn, first);
    EXPECT_EQ(redrawn, composedWhole(picture)) << "a redraw";
}

}  // namespace
