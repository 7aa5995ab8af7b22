#pragma once

// Undo records of shape edits. A single-shape record keeps the shape and
// its 1-based index in its shape layer and puts it back or takes it out
// again; an array record keeps one entry per shape (its stack, layer, index
// and the shape itself), and its delete form re-inserts or removes them all.

#include "paintcore/manager/undo/pnt_undo_oper.h"

#include <vector>

namespace paintcore {

class Shape;

// Takes shapes out of and into their layer for the two single-shape records.
class PntUndoShape : public PntUndoLayer {
public:
    PntUndoShape(PaintManager* manager, int stackIndex, int layerPosition, LayerStack* stack, Layer* layer,
                 int shapeIndex, Shape* shape, const char* name);
    ~PntUndoShape() override;

    int GetMemorySize() const override { return 180 + GetDataSize(); }
    int GetDataSize() const override { return 1108 + 124; }
    // The record leaves the history: the shape is no longer needed.
    void Archive(PntUndoDatabase& database) override;

    int GetShapeIndex() const { return shapeIndex; }
    Shape* GetShape() const { return shape; }

protected:
    void PutBack(uint8_t* redrawRequest);
    void TakeOut(uint8_t* redrawRequest);

private:
    void Redraw(uint8_t* redrawRequest);

    int shapeIndex;
    Shape* shape;
};

class PntUndoShapeAdd : public PntUndoShape {
public:
    PntUndoShapeAdd(PaintManager* manager, int stackIndex, int layerPosition, LayerStack* stack, Layer* layer,
                    int shapeIndex, Shape* shape, const char* name);
    void Undo(uint8_t* redrawRequest) override { TakeOut(redrawRequest); }
    void Redo(uint8_t* redrawRequest) override { PutBack(redrawRequest); }
};

class PntUndoShapeDelete : public PntUndoShape {
public:
    PntUndoShapeDelete(PaintManager* manager, int stackIndex, int layerPosition, LayerStack* stack, Layer* layer,
                       int shapeIndex, Shape* shape, const char* name);
    void Undo(uint8_t* redrawRequest) override { PutBack(redrawRequest); }
    void Redo(uint8_t* redrawRequest) override { TakeOut(redrawRequest); }
};

// Where one shape of an array record lived; holds its stack, layer and shape.
struct ShapeUndoEntry {
    int shapeId = -1;
    int stackIndex = -1;
    int layerPosition = -1;
    LayerStack* stack = nullptr;
    Layer* layer = nullptr;
    int shapeIndex = -1;
    Shape* shape = nullptr;

    void Release();
    bool operator==(const ShapeUndoEntry& other) const;
};

class PntUndoShapeArray : public PntUndoOper {
public:
    // Each id is located across every stack as the record is made.
    PntUndoShapeArray(PaintManager* manager, const int* ids, int count, const char* name);
    ~PntUndoShapeArray() override;

    void Undo(uint8_t*) override {}
    void Redo(uint8_t*) override {}
    int GetMemorySize() const override { return 164 + GetDataSize(); }
    int GetDataSize() const override { return 1232 + 28 * int(entries.size()); }
    PntUndoOper* MatchTarget(PntUndoOper* other) override;

    int GetEntryCount() const { return int(entries.size()); }
    const ShapeUndoEntry& GetEntry(int index) const { return entries[size_t(index)]; }

protected:
    PaintManager* manager;
    std::vector<ShapeUndoEntry> entries;
};

class PntUndoShapeArrayDelete : public PntUndoShapeArray {
public:
    PntUndoShapeArrayDelete(PaintManager* manager, const int* ids, int count, const char* name);

    void Undo(uint8_t*) override { Apply(true); }
    void Redo(uint8_t*) override { Apply(false); }
    void Archive(PntUndoDatabase& database) override;

private:
    void Apply(bool reinsert);
};

}  // namespace paintcore
