// Showing a document: what the view asks of it and in which order, the
// canvas a new document gets, and a view whose drawing was blocked before.
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/controller/view_document.h"
#include "canvas/testing/test_view_controller.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs the view's calls; gives the picture it was handed, or none.
class LoggedDocument : public ZnViewDocument {
public:
    // The reference member keeps a handed-in picture alive for the document's lifetime. With the
    // default null, loadCanvas still logs its call but returns an empty reference, which is how a
    // test stands for a new document.
    explicit LoggedDocument(ilImage* picture = nullptr) : m_picture(picture) {}
    ilImageRef loadCanvas(int stack) override
    {
        log.push_back("load " + std::to_string(stack));
        return m_picture;
    }
    void showCanvas(ilImage& canvas, int stack) override
    {
        log.push_back("show " + std::to_string(canvas.getXsize()) + "x" + std::to_string(canvas.getYsize()) + " " +
                      std::to_string(stack));
    }
    void canvasSizeShown(int width, int height) override
    {
        log.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void clearUndoHistory() override { log.push_back("clear"); }

    std::vector<std::string> log;

private:
    ilImageRef m_picture;
};

ilImage* picture(int width, int height)
{
    return new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
}

TEST(DocumentLoading, TheDocumentsPictureBecomesTheCanvasAndItsHistoryIsCleared)
{
    TestViewController view(3, 100, 80);
    LoggedDocument document(picture(640, 480));
    EXPECT_TRUE(view.loadDocument(&document, true, true));
    EXPECT_EQ(view.document(), &document);
    // The whole log is compared, so order counts: the picture is loaded for stack 3, shown, its
    // size reported, and only then is the undo history cleared.
    EXPECT_EQ(document.log, (std::vector<std::string>{"load 3", "show 640x480 3", "size 640x480", "clear"}));
    EXPECT_FALSE(view.blocked) << "drawing is unblocked again";
    EXPECT_EQ(view.redraws, 0) << "a picture with redraw asked is drawn by its own damage";

    // Detaching leaves the document alone.
    EXPECT_TRUE(view.loadDocument(nullptr, false, false));
    EXPECT_EQ(view.document(), nullptr);
    // The count is still the four entries from loading, so detaching neither clears the history a
    // second time nor asks for a canvas.
    EXPECT_EQ(document.log.size(), 4u);
}

TEST(DocumentLoading, ANewDocumentGetsACanvasOfTheViewsSizeWhenThePictureDiffers)
{
    struct Case {
        int imageWidth, imageHeight;
        std::vector<std::string> log;
    };
    // An image of 50x40 does not match the 100x80 view, so a canvas of the view's size is shown
    // and reported. An image already 100x80 is kept, which leaves only the load and the clear.
    for (const Case& c :
         {Case{50, 40, {"load 0", "show 100x80 0", "size 100x80", "clear"}}, Case{100, 80, {"load 0", "clear"}}}) {
        TestViewController view(0, 100, 80, c.imageWidth, c.imageHeight);
        LoggedDocument document;
        view.loadDocument(&document, true, true);
        EXPECT_EQ(document.log, c.log) << c.imageWidth;
    }
}

TEST(DocumentLoading, AKeptCanvasAndABlockedViewStaySo)
{
    TestViewController view(0, 100, 80);
    LoggedDocument document(picture(10, 10));
    view.blocked = true;
    view.loadDocument(&document, false, false);
    // The document does hold a 10x10 picture, yet no "load" appears, because the second argument
    // is false. The history is cleared all the same.
    EXPECT_EQ(document.log, (std::vector<std::string>{"clear"})) << "no fresh canvas: nothing loaded";
    // Loading must put back the blocked state it found rather than simply unblock, or a caller
    // that had blocked drawing would lose its block here.
    EXPECT_TRUE(view.blocked);
    EXPECT_EQ(view.redraws, 0) << "a blocked view draws nothing";

    view.blocked = false;
    view.loadDocument(&document, false, false);
    EXPECT_EQ(view.redraws, 1) << "redraw false still draws once";
}

}  // namespace
