#pragma once
// ZnGalleryIconGenerator: frames a gallery thumbnail with a border put
// together from eight pieces (four edges, four corners), one set for each
// frame state: 0 normal, 1 highlight (the pointer is over the work), 2
// selected. The pieces are loaded once per display scale. Main thread only.
#include "paintcore/memory/image/il_image.h"

class ZnGalleryIconGenerator {
public:
    enum State { Normal = 0, Highlight = 1, Selected = 2 };
    // Piece order within a set.
    enum Piece { Top, Bottom, Left, Right, BottomLeft, BottomRight, TopLeft, TopRight, PieceCount };

    ZnGalleryIconGenerator() = default;
    virtual ~ZnGalleryIconGenerator();
    ZnGalleryIconGenerator(const ZnGalleryIconGenerator&) = delete;
    ZnGalleryIconGenerator& operator=(const ZnGalleryIconGenerator&) = delete;

    // The process's generator, kept to the end of the process.
    static ZnGalleryIconGenerator& instance();

    // A new scale drops the pieces and loads them again at once.
    void setScale(float scale);
    float scale() const { return m_scale; }
    // Loads the 24 pieces unless they are loaded.
    void loadPieces();
    void releasePieces();
    bool piecesLoaded() const { return bool(m_highlight[Top]); }

    // The length the edge pieces are drawn for: 128 at scale 1.
    int designSide() const;
    // The frame's thickness: 12 at scale 1; the same for every state.
    int borderWidth(int state) const;

    // A clear (w + 2t) x (h + 2t) frame, t the border width; null for a
    // state other than 0, 1 and 2.
    ilImageRef composeFrame(int w, int h, int state);
    ilImageRef frameNormal(ilImage* thumbnail);
    ilImageRef frameHighlight(ilImage* thumbnail);
    ilImageRef frameSelected(ilImage* thumbnail);

private:
    ilImageRef frame(ilImage* thumbnail, int state);
    ilImageRef* piecesOf(int state);

    float m_scale = 1.0f;
    ilImageRef m_highlight[PieceCount];
    ilImageRef m_selected[PieceCount];
    ilImageRef m_normal[PieceCount];
};
