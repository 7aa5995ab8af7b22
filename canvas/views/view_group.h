#pragma once
// ZnViewGroup: a view that owns an ordered list of child views (later ones
// lie above earlier ones) and routes pen events to them: a press goes to the
// topmost child it hits, which then gets the drags and the release.
#include "canvas/views/view.h"

#include <vector>

class ZnViewGroup : public ZnView {
public:
    ZnViewGroup(ZnViewPoint position, int id) : ZnView(position, id) {}
    // Deletes the children in index order.
    ~ZnViewGroup() override;

    bool onHover(const ZnPenEvent& event) override;
    bool onDrag(const ZnPenEvent& event) override;
    bool onPress(const ZnPenEvent& event) override;
    bool onRelease(const ZnPenEvent& event) override;
    void reloadImages() override { reloadChildImages(); }
    void redraw() override;
    // Moves the children along by the same distance.
    void moveTo(ZnViewPoint position) override;
    // Every child takes the visibility.
    void onVisibilityChanged(bool visible) override;

    // The group owns the child from now on and is its parent.
    void addChild(ZnView* view);
    // The child with the highest index whose hit test accepts, else null.
    ZnView* childHitBy(const ZnPenEvent& event);
    ZnView* childById(int id) const;
    ZnView* child(int index) const { return m_children[std::size_t(index)]; }
    int childCount() const { return int(m_children.size()); }
    bool removeChildAt(int index);
    bool removeChild(ZnView* view);
    void redrawChildren();
    void reloadChildImages();
    ZnView* pressedChild() const { return m_pressedChild; }

private:
    std::vector<ZnView*> m_children;
    ZnView* m_pressedChild = nullptr;
};
