/*
 * Fans each operation out to the child records, passing them all the same redraw byte so that any
 * of them can set it. The combo also takes on its children's names as ids, so MatchOper can find
 * it under a child's name and MatchTarget then answers with that child.
 */
#include "paintcore/manager/undo/pnt_undo_combo.h"

namespace paintcore {

PntUndoCombo::PntUndoCombo(std::initializer_list<PntUndoOper*> records, const char* name) : PntUndoOper(name)
{
    AddId("SidCombo");
    for (PntUndoOper* record : records)
        Add(record);
}

PntUndoCombo::PntUndoCombo(PntUndoOper* a, PntUndoOper* b, PntUndoOper* c, PntUndoOper* d, PntUndoOper* e,
                           const char* name)
    : PntUndoCombo({a, b, c, d, e}, name)
{}

PntUndoCombo::~PntUndoCombo() = default;

void PntUndoCombo::Add(PntUndoOper* record)
{
    if (!record || record->NameEquals("SidCombo"))
        return;
    AddId(record->GetName());
    children.emplace_back(record);
}

void PntUndoCombo::Undo(uint8_t* redrawRequest)
{
    for (auto& child : children)
        child->Undo(redrawRequest);
}

void PntUndoCombo::Redo(uint8_t* redrawRequest)
{
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->Redo(redrawRequest);
}

int PntUndoCombo::GetDataSize() const
{
    int size = 0;
    // Each child counts with its fixed part: two plain stack records of 164 + 648 give 1624 here.
    for (const auto& child : children)
        size += child->GetMemorySize();
    return size;
}

void PntUndoCombo::Archive(PntUndoDatabase& database)
{
    for (auto& child : children)
        child->Archive(database);
}

PntUndoOper* PntUndoCombo::MatchTarget(PntUndoOper* other)
{
    if (!other)
        return nullptr;
    // A child with a fitting id but another stack or layer fails its own MatchTarget inside
    // MatchOper, and the search goes on.
    for (auto& child : children)
        if (!child->NameEquals("SidCombo") && other->MatchOper(child.get()))
            return child->MatchTarget(other);
    return nullptr;
}

}  // namespace paintcore
