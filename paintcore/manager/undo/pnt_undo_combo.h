#pragma once

// Several records undone and redone as one: undo runs from the first child
// to the last, redo from the last to the first. Creators pass the newest
// record first. Combos do not nest: a combo given as a child is dropped.

#include "paintcore/manager/undo/pnt_undo_oper.h"

#include <initializer_list>
#include <vector>

namespace paintcore {

class PntUndoCombo : public PntUndoOper {
public:
    // Null records are skipped.
    PntUndoCombo(std::initializer_list<PntUndoOper*> records, const char* name);
    PntUndoCombo(PntUndoOper* a, PntUndoOper* b, PntUndoOper* c, PntUndoOper* d, PntUndoOper* e, const char* name);
    ~PntUndoCombo() override;

    // Appends one more child (null and combos are ignored).
    void Add(PntUndoOper* record);

    void Undo(uint8_t* redrawRequest) override;
    void Redo(uint8_t* redrawRequest) override;
    int GetMemorySize() const override { return 164 + GetDataSize(); }
    int GetDataSize() const override;
    void Archive(PntUndoDatabase& database) override;
    PntUndoOper* MatchTarget(PntUndoOper* other) override;

    int GetChildCount() const { return int(children.size()); }
    PntUndoOper* GetChild(int index) const { return children[size_t(index)].get(); }

private:
    std::vector<ky::RefPtr<PntUndoOper>> children;
};

}  // namespace paintcore
