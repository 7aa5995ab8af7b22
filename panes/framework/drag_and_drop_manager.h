#pragma once
// ZnDragAndDropManager: the rules of dragging items onto other items inside
// a pane, as relations from a kind of dragged item (the exact dynamic type
// of a prototype) to target items, each with a drag picture and an optional
// filter; while a drag runs it finds the target under the pointer.

#include "foundation/core/reference_count.h"
#include "foundation/strings/istring.h"
#include "ui/image.h"

#include <functional>
#include <vector>

namespace kyUI {
class MouseEvent;
class Window;
class WindowLayoutItem;
}  // namespace kyUI

using ZnDropFilter = std::function<bool(kyUI::WindowLayoutItem*)>;

class ZnDroppableInfo : public ky::ReferenceCount {
public:
    ky::RefPtr<ky::ReferenceCount> source;
    ky::RefPtr<ky::ReferenceCount> targetKey;
    std::vector<kyUI::WindowLayoutItem*> targets;  // not retained
    kyString::IString imageName;
    ky::RefPtr<kyUI::Image> dragImage;
    int offsetX = 0, offsetY = 0;
    ZnDropFilter filter;
};

class ZnDragAndDropInfo : public ky::ReferenceCount {
public:
    ky::RefPtr<ky::ReferenceCount> sourceKey;
    std::vector<ky::RefPtr<ZnDroppableInfo>> droppables;
};

class ZnDragAndDropManager : public ky::ReferenceCount {
public:
    void registerDroppable(ky::ReferenceCount* sourceKey, ky::ReferenceCount* source, ky::ReferenceCount* targetKey,
                           const std::vector<kyUI::WindowLayoutItem*>& targets, const kyString::IString& imageName,
                           int offsetX, int offsetY, ZnDropFilter filter);
    void setTargets(ky::ReferenceCount* sourceKey, ky::ReferenceCount* targetKey,
                    const std::vector<kyUI::WindowLayoutItem*>& targets);
    // False, and idle, for an item of a kind without relations.
    bool beginDrag(kyUI::WindowLayoutItem* item);
    // The first accepted target under the event's point, relation by
    // relation; a refusal ends its relation's search.
    bool findDropTarget(kyUI::Window* window, kyUI::MouseEvent& event);
    // The found relation's picture, loaded again, with its offsets.
    bool dragImage(ky::RefPtr<kyUI::Image>& image, int& offsetX, int& offsetY);
    // Always false.
    bool endDrag();
    bool isDragging() const { return m_dragged != nullptr; }
    kyUI::WindowLayoutItem* dropTargetItem() const { return m_dropTargetItem; }
    ZnDroppableInfo* dropInfo() const { return m_dropInfo; }

private:
    std::vector<ky::RefPtr<ZnDragAndDropInfo>> m_infos;
    kyUI::WindowLayoutItem* m_dragged = nullptr;
    ZnDragAndDropInfo* m_currentInfo = nullptr;
    kyUI::WindowLayoutItem* m_dropTargetItem = nullptr;
    ZnDroppableInfo* m_dropInfo = nullptr;
};
