/*
 * Composes a bordered picture around a thumbnail from eight border pieces per state. The frame
 * functions go through composeFrame, which loads the pieces on first use, lays out corners and
 * edges on a clear image and leaves the middle free for the thumbnail. A change of scale drops all
 * pieces, because the scale decides both which files are read and how thick the border is.
 * Positions count from the bottom left corner.
 */
#include "gallery/browser/gallery_icon_generator.h"

#include "gallery/browser/fit_image_to_box.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/resources/resource_manager.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <string>

namespace {

// Must keep the order of the Piece enum, which indexes both this table and the sets.
const char* const kPieceNames[ZnGalleryIconGenerator::PieceCount] = {
    "top", "bottom", "left", "right", "bottom_left", "bottom_right", "top_left", "top_right"};

// Rounds to the nearest whole unit for positive values: 12 at scale 1.1 is 13.2 and gives 13, 128
// gives 140.8 and so 141.
int scaled(int value, float scale) { return int(value * scale + 0.5f); }

// The program's resources hold each piece at 1x and, for scales above 1,
// drawn at double resolution under an "@2x" name.
void loadSet(ilImageRef* pieces, const char* state, bool doubleResolution)
{
    kyResourceManager* resources = kyResourceManager::instance();
    for (int i = 0; i < ZnGalleryIconGenerator::PieceCount; ++i) {
        const std::string name = std::string(state) + "_" + kPieceNames[i] + (doubleResolution ? "@2x" : "") + ".png";
        const kyString::IString wide(name.c_str(), kyString::UTF8Encoding);
        // Without a resource manager the pieces stay null, and copyPiece then skips them.
        pieces[i] = resources ? resources->loadImage(wide.asWChar()) : nullptr;
    }
}

void copyPiece(ilImage* frame, int x, int y, int w, int h, ilImage* piece)
{
    if (piece && w > 0 && h > 0)
        frame->copyRegion(x, y, 0, w, h, 1, piece, 0, 0, 0, nullptr, 1);
}

}  // namespace

ZnGalleryIconGenerator::~ZnGalleryIconGenerator() { releasePieces(); }

ZnGalleryIconGenerator& ZnGalleryIconGenerator::instance()
{
    static ZnGalleryIconGenerator* generator = new ZnGalleryIconGenerator;
    return *generator;
}

void ZnGalleryIconGenerator::setScale(float scale)
{
    // The scale starts at 1, so setting 1 first loads nothing here; composeFrame loads the pieces
    // when they are needed.
    if (scale == m_scale)
        return;
    m_scale = scale;
    releasePieces();
    loadPieces();
}

void ZnGalleryIconGenerator::loadPieces()
{
    // Judged by the highlight set's top piece alone, which stands for all three sets.
    if (piecesLoaded())
        return;
    const bool doubleResolution = m_scale > 1.0f;
    // Stays in force to the end of the function, around all three loads.
    ZnResourceScaleScope scope(doubleResolution ? 1 : 0);
    loadSet(m_highlight, "highlight", doubleResolution);
    loadSet(m_selected, "selected", doubleResolution);
    loadSet(m_normal, "normal", doubleResolution);
}

void ZnGalleryIconGenerator::releasePieces()
{
    for (int i = PieceCount - 1; i >= 0; --i) {
        m_normal[i] = nullptr;
        m_selected[i] = nullptr;
        m_highlight[i] = nullptr;
    }
}

int ZnGalleryIconGenerator::designSide() const { return scaled(128, m_scale); }

int ZnGalleryIconGenerator::borderWidth(int) const { return scaled(12, m_scale); }

ilImageRef* ZnGalleryIconGenerator::piecesOf(int state)
{
    switch (state) {
    case Normal:
        return m_normal;
    case Highlight:
        return m_highlight;
    case Selected:
        return m_selected;
    default:
        return nullptr;
    }
}

ilImageRef ZnGalleryIconGenerator::composeFrame(int w, int h, int state)
{
    loadPieces();
    ilImageRef* pieces = piecesOf(state);
    if (!pieces)
        return ilImageRef();
    const int t = borderWidth(state);
    const int side = designSide();
    // At scale 1 a 100 x 80 thumbnail has t = 12 and a 124 x 104 frame; the top edge starts at y =
    // 92 and the right edge at x = 112.
    ilImageRef frame(new ilMBMemoryImg(ilSize(w + 2 * t, h + 2 * t, 1, 4), ilUInt8, ilInterleaved));
    const std::uint32_t clear = 0;
    // Cleared first, since the middle and the place of a missing piece are not written below.
    frame->fillTile(0, 0, 0, w + 2 * t, h + 2 * t, 1, &clear);

    copyPiece(frame.get(), 0, 0, t, t, pieces[BottomLeft].get());
    copyPiece(frame.get(), 0, h + t, t, t, pieces[TopLeft].get());
    copyPiece(frame.get(), w + t, h + t, t, t, pieces[TopRight].get());
    copyPiece(frame.get(), w + t, 0, t, t, pieces[BottomRight].get());

    ilImageRef left = pieces[Left], right = pieces[Right];
    // The side pieces fit a height of 128 at scale 1 as they are; other heights get a resized copy
    // in the local references, so the cached pieces stay unchanged.
    if (side != h) {
        left = scaleImageTo(left.get(), t, h);
        right = scaleImageTo(right.get(), t, h);
    }
    copyPiece(frame.get(), 0, t, t, h, left.get());
    copyPiece(frame.get(), w + t, t, t, h, right.get());

    ilImageRef top = pieces[Top], bottom = pieces[Bottom];
    if (side != w) {
        top = scaleImageTo(top.get(), w, t);
        bottom = scaleImageTo(bottom.get(), w, t);
    }
    copyPiece(frame.get(), t, h + t, w, t, top.get());
    copyPiece(frame.get(), t, 0, w, t, bottom.get());
    return frame;
}

ilImageRef ZnGalleryIconGenerator::frame(ilImage* thumbnail, int state)
{
    if (!thumbnail)
        return ilImageRef();
    const int w = thumbnail->getWidth();
    const int h = thumbnail->getHeight();
    ilImageRef framed = composeFrame(w, h, state);
    // Null here means an unknown state. Otherwise the thumbnail fills the w x h opening exactly,
    // inset by t on each side.
    if (framed) {
        const int t = borderWidth(state);
        framed->copyRegion(t, t, 0, w, h, 1, thumbnail, 0, 0, 0, nullptr, 1);
    }
    return framed;
}

ilImageRef ZnGalleryIconGenerator::frameNormal(ilImage* thumbnail) { return frame(thumbnail, Normal); }

ilImageRef ZnGalleryIconGenerator::frameHighlight(ilImage* thumbnail) { return frame(thumbnail, Highlight); }

ilImageRef ZnGalleryIconGenerator::frameSelected(ilImage* thumbnail) { return frame(thumbnail, Selected); }
