/*
 * Matches dragged items to drop targets by the runtime type of their keys, not by object identity.
 * Registration fills m_infos with one entry per source type, each owning its relations to targets.
 * A drag then runs through beginDrag, which picks the entry, findDropTarget, which picks a
 * relation under the pointer, and dragImage, which reads that relation; endDrag clears the state
 * they share. Targets are held as plain pointers, so they must stay alive until setTargets
 * replaces them.
 */
#include "panes/framework/drag_and_drop_manager.h"

#include "panes/framework/pane_helpers.h"
#include "ui/events.h"
#include "ui/layout_item.h"

#include <typeinfo>

namespace {

// For polymorphic classes typeid of the dereferenced pointer gives the dynamic type, so a derived
// class does not match its base. A null on either side matches nothing.
template <typename A, typename B>
bool sameKind(const A* a, const B* b)
{
    return a && b && typeid(*a) == typeid(*b);
}

}  // namespace

void ZnDragAndDropManager::registerDroppable(ky::ReferenceCount* sourceKey, ky::ReferenceCount* source,
                                             ky::ReferenceCount* targetKey,
                                             const std::vector<kyUI::WindowLayoutItem*>& targets,
                                             const kyString::IString& imageName, int offsetX, int offsetY,
                                             ZnDropFilter filter)
{
    ZnDragAndDropInfo* info = nullptr;
    for (const auto& candidate : m_infos)
        if (sameKind(candidate->sourceKey.get(), sourceKey))
            info = candidate.get();
    // A further registration for the same source type joins the existing entry, so beginDrag finds
    // all its relations together.
    if (!info) {
        info = new ZnDragAndDropInfo;
        info->sourceKey = sourceKey;
        m_infos.emplace_back(info);
    }
    auto* relation = new ZnDroppableInfo;
    relation->source = source;
    relation->targetKey = targetKey;
    relation->targets = targets;
    relation->imageName = imageName;
    relation->offsetX = offsetX;
    relation->offsetY = offsetY;
    relation->filter = std::move(filter);
    info->droppables.emplace_back(relation);
}

void ZnDragAndDropManager::setTargets(ky::ReferenceCount* sourceKey, ky::ReferenceCount* targetKey,
                                      const std::vector<kyUI::WindowLayoutItem*>& targets)
{
    for (const auto& info : m_infos) {
        if (!sameKind(info->sourceKey.get(), sourceKey))
            continue;
        for (const auto& relation : info->droppables)
            if (sameKind(relation->targetKey.get(), targetKey)) {
                // Only the first relation with this target type is changed; when no pair matches,
                // the call does nothing.
                relation->targets = targets;
                return;
            }
        return;
    }
}

bool ZnDragAndDropManager::beginDrag(kyUI::WindowLayoutItem* item)
{
    m_dragged = item;
    m_currentInfo = nullptr;
    for (const auto& info : m_infos)
        if (sameKind(info->sourceKey.get(), item))
            m_currentInfo = info.get();
    if (!m_currentInfo)
        m_dragged = nullptr;
    return m_currentInfo != nullptr;
}

bool ZnDragAndDropManager::findDropTarget(kyUI::Window* window, kyUI::MouseEvent& event)
{
    if (!m_currentInfo)
        return false;
    // Relations are tried in registration order and the first accepted target wins. The result is
    // cleared for each one, so a miss leaves no earlier target behind.
    for (const auto& relation : m_currentInfo->droppables) {
        m_dropTargetItem = nullptr;
        m_dropInfo = nullptr;
        for (kyUI::WindowLayoutItem* target : relation->targets) {
            kyUI::Rectangle frame;
            if (!itemFrameInWindow(window, target, frame) || !frame.contains(event.localPoint()))
                continue;
            // A refusal by the filter ends the search in this relation, even if a later target
            // also contains the point; the next relation is still tried.
            if (relation->filter && !relation->filter(target))
                break;
            m_dropTargetItem = target;
            m_dropInfo = relation.get();
            return true;
        }
    }
    return false;
}

bool ZnDragAndDropManager::dragImage(ky::RefPtr<kyUI::Image>& image, int& offsetX, int& offsetY)
{
    // Without a target found the output arguments stay untouched.
    if (!m_dropInfo)
        return false;
    m_dropInfo->dragImage = loadToolkitImage(m_dropInfo->imageName.c_str());
    image = m_dropInfo->dragImage;
    offsetX = m_dropInfo->offsetX;
    offsetY = m_dropInfo->offsetY;
    return true;
}

// Drops the found relation too, so dragImage returns false until a later search succeeds.
bool ZnDragAndDropManager::endDrag()
{
    m_dragged = nullptr;
    m_currentInfo = nullptr;
    m_dropTargetItem = nullptr;
    m_dropInfo = nullptr;
    return false;
}
