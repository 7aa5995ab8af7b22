// Documents as other programs write them, opened through the document
// road: the picture the program composes from the layers it made is the one
// the writing program shows (its own flattened export) within 2 per
// channel, and keeps it through a save as PSD. A GIMP layer with a mask,
// GIMP's isolated, pass-through and faded groups, the same groups as Krita
// writes them, and a large document (PSB).
#include "canvas/document/sketch_document.h"
#include "controller_fixture.h"
#include "fileformats/manager/image_file_manager.h"

#include <cstdlib>

namespace {

using OtherProgramsDocuments = ControllerTest;

std::string outside(const char* name) { return std::string(QM_PSD_OUTSIDE) + "/" + name; }

std::vector<std::uint32_t> words(ilImage* image)
{
    const ilTile whole(0, 0, 0, image->getXsize(), image->getYsize(), 1);
    std::vector<std::uint32_t> pixels(std::size_t(whole.nx) * std::size_t(whole.ny));
    image->readTile(whole, pixels.data(), whole);
    return pixels;
}

// The largest difference of one channel over the two pictures.
int largestDifference(ilImage* ours, ilImage* theirs)
{
    const std::vector<std::uint32_t> a = words(ours), b = words(theirs);
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int(a[i] >> shift & 0xFFu) - int(b[i] >> shift & 0xFFu)));
    return largest;
}

TEST_F(OtherProgramsDocuments, OpenWithThePictureOfTheProgramThatWroteThem)
{
    struct Case {
        const char* document;
        const char* picture;
        // The layers the open makes, top first.
        std::vector<std::string> layers;
    };
    const Case cases[] = {
        {"gimp_masked.psd", "gimp_masked.png", {"Masked", "Back"}},
        {"psdtools_masked.psb", "psdtools_masked.png", {"Masked", "Back"}},
        // The isolated group with a Multiply member and the faded group of
        // overlapping members become one layer each; the pass-through
        // group's members stay layers of their own.
        {"gimp_groups.psd", "gimp_groups.png", {"Faded", "Darken", "Green", "Isolated", "Back"}},
        // Krita keeps the faded group at full opacity: it stays flattened.
        {"krita_groups.psd", "krita_groups.png", {"Over", "Under", "Darken", "Green", "Isolated", "Back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        ZnOpenFileAction open(wide(outside(c.document)));
        ASSERT_TRUE(open.perform());
        std::vector<std::string> names;
        for (int position = layerCount(); position >= 1; --position)
            names.push_back(paint.GetLayerName(position, stack()));
        EXPECT_EQ(names, c.layers);
        ilImageRef ours = flatCopyOfStack(stack());
        std::string format;
        ilImageRef theirs =
            kyImageFileManager::get().readFlatImage(kyOS::Filename(wide(outside(c.picture))), format, nullptr);
        ASSERT_TRUE(ours && theirs);
        ASSERT_EQ(ours->getXsize(), theirs->getXsize());
        ASSERT_EQ(ours->getYsize(), theirs->getYsize());
        EXPECT_LE(largestDifference(ours.get(), theirs.get()), 2);

        // Saved as PSD and opened again, the picture is still theirs: the
        // masks and merged groups are in the layers' pixels.
        const std::string copy = file("copy.psd");
        ASSERT_TRUE(document()->saveCopyAs(wide(copy)));
        ZnOpenFileAction reopen(wide(copy));
        ASSERT_TRUE(reopen.perform());
        EXPECT_EQ(layerCount(), int(c.layers.size()));
        ilImageRef reopened = flatCopyOfStack(stack());
        ASSERT_TRUE(reopened);
        EXPECT_LE(largestDifference(reopened.get(), theirs.get()), 2) << "after a save";
    }
}

}  // namespace
