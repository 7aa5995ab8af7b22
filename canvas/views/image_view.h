#pragma once
// ZnImageView: a view that shows a picture loaded by name, a normal and an
// optional "over" picture for the hovered state, and reports its clicks to
// a listener. Its hit box has a margin of 2 pixels on the low x side and 3
// on the others.
#include "canvas/views/view.h"
#include "canvas/views/view_surface.h"
#include "foundation/strings/istring.h"

#include <vector>

class ZnImageView : public ZnView {
public:
    ZnImageView(ZnViewPoint position, int id) : ZnView(position, id) {}
    ~ZnImageView() override = default;

    bool hitTest(const ZnPenEvent& event) override;
    // Over the view: the arrow cursor and state 2; elsewhere state 1.
    bool onHover(const ZnPenEvent& event) override;
    void reloadImages() override;
    int width() override;
    int height() override;
    void draw() override;
    void performClick(const ZnPenEvent& event) override;

    // First the normal picture, then the over picture.
    void setImageNames(const std::vector<kyString::IString>& names) { m_imageNames = names; }
    void setOnClickListener(OnClickListener* listener) { m_clickListener = listener; }
    // True when it loaded the pictures now.
    bool loadImages();
    // Releases the state images without touching the overlay list.
    void dropImages() { m_images.release(); }
    const ZnStateImages& stateImages() const { return m_images; }

private:
    OnClickListener* m_clickListener = nullptr;
    ZnStateImages m_images;
    int m_width = 0, m_height = 0;
    std::vector<kyString::IString> m_imageNames;
};
