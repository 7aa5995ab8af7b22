#pragma once
// Forgets the positions below a root so that the next pass places
// everything afresh; the pinned items keep theirs. An item may pass over
// what it holds (a row out of view, placed again by the layout that brings
// it into view) by answering the walk itself.

#include "ui/layout_item.h"
#include "ui/visit_context.h"

#include <algorithm>
#include <utility>
#include <vector>

class ZnClearPositions : public kyUI::IWindowCustomVisitContext {
public:
    ZnClearPositions(kyUI::WindowLayoutItem* root, std::vector<kyUI::WindowLayoutItem*> pinned)
        : IWindowCustomVisitContext(nullptr, "com.vrnt.qmp.layerPane.clearPositions"),
          m_root(root),
          m_pinned(std::move(pinned))
    {}
    void visit(kyUI::WindowLayoutItem* item) override
    {
        if (item != m_root && std::find(m_pinned.begin(), m_pinned.end(), item) == m_pinned.end())
            item->clearPosition();
    }

private:
    kyUI::WindowLayoutItem* m_root;
    std::vector<kyUI::WindowLayoutItem*> m_pinned;
};
