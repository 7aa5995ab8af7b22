/*
 * Holds the steps that the window controller's flows have in common, so that each flow words its
 * errors and settles its saves alike. Two pointers installed from outside through the controller's
 * setters are handed out again by cloudFilePort() and imageDialogs(). A reason from the file
 * manager passes through failureDetail() into a message, and a finished write passes through
 * settleWrite() back to the controller's documentWritten(). That function may in turn call
 * writeThumbnail(), which takes its measures from thumbnailSize().
 */
#include "canvas/main_window/flow_support.h"

#include "canvas/controller/canvas_tools_port.h"
#include "canvas/document/sketch_document.h"
#include "canvas/main_window/sketch_window_controller.h"
#include "fileformats/manager/image_file_manager.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Both pointers are borrowed: nothing here deletes them. They stay null until a setter is called,
// so users of the getters test for null first.
ZnCloudFilePort* s_cloud = nullptr;
ZnImageDialogs* s_imageDialogs = nullptr;

}  // namespace

void ZnSketchWindowController::setCloudFilePort(ZnCloudFilePort* port) { s_cloud = port; }

void ZnSketchWindowController::setImageDialogs(ZnImageDialogs* dialogs) { s_imageDialogs = dialogs; }

namespace main_window_flow {

ZnCloudFilePort* cloudFilePort() { return s_cloud; }

ZnImageDialogs* imageDialogs() { return s_imageDialogs; }

void finishPendingToolOperations()
{
    if (ZnCanvasToolsPort* tools = canvasToolsPort())
        tools->finishPendingOperations();
}

kyString::IString localized(const char16_t* text)
{
    // The English text is both the lookup key and the fallback, so changing a literal at a call
    // site also changes the key its translation is found by.
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(text, text) : kyString::IString(text);
}

kyString::IString productName() { return localized(u"Quillmarch Brisk"); }

bool fileIsOpenable(const kyString::IString& path, std::string* reason)
{
    kyImageFileInfo info;
    if (!kyImageFileManager::get().readDocumentInfo(kyOS::Filename(path), &info)) {
        if (reason)
            *reason = kyImageFileManager::lastError();
        return false;
    }
    // The description is enough to judge the size, so an oversized picture is turned away here
    // with its measures in the reason.
    if (paintcore::PaintManager::Instance().IsImageSizeAllowed(info.width, info.height))
        return true;
    if (reason)
        *reason = "too large: " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                  " pixels is more than the program opens";
    return false;
}

kyString::IString failureDetail(std::string reason, const char16_t* general)
{
    if (reason.empty())
        return localized(general);
    // Turns a bare reason into a sentence: "too large: 9 x 9 pixels" becomes "Too large: 9 x 9
    // pixels." Only a to z are raised, so the first byte of a multi-byte UTF-8 character is left
    // intact.
    if (reason[0] >= 'a' && reason[0] <= 'z')
        reason[0] = char(reason[0] - 'a' + 'A');
    if (reason.back() != '.')
        reason += '.';
    return kyString::IString(reason.c_str(), kyString::UTF8Encoding);
}

void showOpenError(ZnSketchWindowController& controller, const kyString::IString& path, const std::string& reason)
{
    kyString::IString text;
    text.format(localized(u"Couldn't open the file \"%S\".").c_str(), path.c_str());
    controller.showMessage(text,
                           failureDetail(reason,
                                         u"This is not a valid image file, its format or its size is not "
                                         u"supported, or you may not have read permission for it."),
                           kIconInformation, kButtonsOK, kyAnswerOK);
}

// True only when the file was written. The cancel test comes before the look at saved, so a
// cancelled save ends without a message even when interactive is set.
bool settleWrite(ZnSketchWindowController& controller, bool saved, const kyString::IString& path, bool interactive,
                 const char16_t* failureText, bool remember, bool keepTitle)
{
    ZnSketchDocument* document = controller.document();
    if (!document || document->saveCancelled())
        return false;
    if (!saved) {
        if (interactive) {
            kyString::IString text;
            text.format(localized(failureText).c_str(), path.c_str());
            controller.showMessage(
                text,
                failureDetail(document->saveError().asUTF8(),
                              u"You may not have write permission for this file, or the device may be full."),
                kIconInformation, kButtonsOK, kyAnswerOK);
        }
        return false;
    }
    // Reached only after a successful write, so the title, the recent files and the cloud port
    // never hear of a failed one.
    controller.documentWritten(path, remember, keepTitle);
    return true;
}

bool writeThumbnail(int stack, const kyString::IString& path)
{
    ilImageRef picture = flatCopyOfStack(stack);
    if (!picture)
        return false;
    const int width = picture->getXsize(), height = picture->getYsize();
    int thumbWidth = 0, thumbHeight = 0;
    thumbnailSize(width, height, thumbWidth, thumbHeight);
    // One 32-bit value holds a whole pixel of four 8-bit channels. The factors are widened before
    // multiplying so that a large canvas does not overflow int.
    std::vector<std::uint32_t> source(std::size_t(width) * std::size_t(height));
    const ilTile whole(0, 0, 0, width, height, 1);
    picture->readTile(whole, source.data(), whole);
    // Each thumbnail pixel takes the source pixel under its centre.
    std::vector<std::uint32_t> pixels(std::size_t(thumbWidth) * std::size_t(thumbHeight), 0u);
    for (int y = 0; y < thumbHeight; ++y) {
        // For 100 source rows and 10 thumbnail rows, row 0 reads 1 * 100 / 20 = 5 and row 9 reads
        // 19 * 100 / 20 = 95. The result stays below height, so no clamp is needed.
        const int sy = int((std::int64_t(y) * 2 + 1) * height / (std::int64_t(thumbHeight) * 2));
        for (int x = 0; x < thumbWidth; ++x) {
            const int sx = int((std::int64_t(x) * 2 + 1) * width / (std::int64_t(thumbWidth) * 2));
            pixels[std::size_t(y) * thumbWidth + x] = source[std::size_t(sy) * width + sx];
        }
    }
    ilImageRef thumbnail(new ilMBMemoryImg(ilSize(thumbWidth, thumbHeight, 1, 4), ilUInt8, ilInterleaved));
    const ilTile box(0, 0, 0, thumbWidth, thumbHeight, 1);
    thumbnail->writeTile(box, pixels.data(), box);
    return kyImageFileManager::get().writeFlatImage(thumbnail.get(), kyOS::Filename(path), "PNG", nullptr);
}

}  // namespace main_window_flow

// Fits the longer side to kThumbnailSide and scales the other in proportion, enlarging small
// pictures too. At 2000 x 1000 the width becomes the full side and the height half of it. An empty
// picture gives 1 x 1.
void thumbnailSize(int width, int height, int& thumbnailWidth, int& thumbnailHeight)
{
    thumbnailWidth = thumbnailHeight = 1;
    if (width < 1 || height < 1)
        return;
    const float side = float(ZnSketchWindowController::kThumbnailSide);
    const float w10 = float(width) * 0.1f, h10 = float(height) * 0.1f;
    if (side / w10 * h10 <= side) {
        thumbnailWidth = int(side);
        thumbnailHeight = int(std::lround(side / w10 * h10));
    } else {
        thumbnailWidth = int(std::lround(w10 * (side / h10)));
        thumbnailHeight = int(side);
    }
    // A very long, thin picture can round its short side to 0, which would leave an image without
    // pixels.
    if (thumbnailWidth < 1)
        thumbnailWidth = 1;
    if (thumbnailHeight < 1)
        thumbnailHeight = 1;
}
