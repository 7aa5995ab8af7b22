#pragma once
// The commands that change the canvas as a whole: its box (crop), its growth,
// its scale with the document's resolution, and a quarter turn. Each restores
// the canvas geometry and the view on undo and redo; the pixels come back
// through the paint-core records that follow it in its group.
#include "foundation/undo/undo.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/memory/image/il_tile.h"

// On the current stack: the view moves by the scaled (dx, dy) so the picture
// stays where it was on screen while the canvas origin moves by (dx, dy).
void panViewBy(int dx, int dy);
// Canvas origin := origin - (dx, dy).
void shiftCanvasOrigin(int dx, int dy);
// A new view image of width x height for the current stack's view, bound
// again; the canvas textures are laid out anew, an empty canvas box shows
// the view at 100 %, and the tools hear that the canvas size changed.
void resizeCanvasView(int width, int height);
// Tells the tools that the canvas size changed (through the current view
// controller); nothing without one.
void announceCanvasSizeChanged();

class ZnCropCommand : public kyUndo::Command {
public:
    // A new box the paint core refuses is held to 1..6400 a side; without
    // keepWhole the new box becomes its intersection with the old one.
    ZnCropCommand(kyUndo::Group* group, const char* name, const ilTile& oldBox, const ilTile& newBox, bool keepWhole);
    bool doIt() override;
    bool undoIt() override;

    const ilTile& oldBox() const { return m_old; }
    const ilTile& newBox() const { return m_new; }

protected:
    // The view, canvas origin and view image moved from one box to the other.
    static void moveCanvas(const ilTile& from, const ilTile& to);

    ilTile m_old;
    ilTile m_new;
};

class ZnGrowCanvasCommand : public ZnCropCommand {
public:
    ZnGrowCanvasCommand(kyUndo::Group* group, const char* name, const ilTile& oldBox, const ilTile& newBox);
    bool doIt() override { return apply(); }
    bool undoIt() override;
    // The first redo: keeps the view, grows the canvas and shows it at 100 %.
    bool apply();

    const paintcore::ViewTransform& savedView() const { return m_savedView; }

private:
    paintcore::ViewTransform m_savedView;
};

class ZnScaleCanvasCommand : public ZnCropCommand {
public:
    ZnScaleCanvasCommand(kyUndo::Group* group, const char* name, const ilTile& oldBox, float oldResolution, int oldUnit,
                         const ilTile& newBox, float newResolution, int newUnit);
    bool doIt() override { return apply(m_old, m_new, m_newResolution, m_newUnit); }
    bool undoIt() override { return apply(m_new, m_old, m_oldResolution, m_oldUnit); }

private:
    // False when the resolution changes and no document takes it.
    bool apply(const ilTile& from, const ilTile& to, float resolution, int unit);

    float m_oldResolution;
    int m_oldUnit;
    float m_newResolution;
    int m_newUnit;
};

class ZnRotateCommand : public kyUndo::Command {
public:
    ZnRotateCommand(kyUndo::Group* group, const char* name, bool rotateRight)
        : Command(group, name), rotateRight(rotateRight)
    {}
    bool doIt() override { return refreshView(); }
    bool undoIt() override { return refreshView(); }
    // The view image's sides exchanged and the stack shown again: the
    // pixels themselves come back through the group's stack record.
    static bool refreshView();

    bool rotateRight;
};
