#pragma once
// ZnThreeRingPuck: what the transform and selection pucks share: rings of
// 23, 47 and 62 logical pixels in a square of half size 70 with the close
// button on its tab, and N region pictures looked up by name, loaded at the
// first show (again after a change of display scale) and released with the
// puck.
#include "tools/pads/puck.h"

template <int N>
class ZnThreeRingPuck : public ZnPuck {
public:
    ~ZnThreeRingPuck() override { onDisplayScaleChanged(); }

    // Loads the pictures unless the first (the close picture) is loaded.
    void loadImages()
    {
        if (!m_images[0])
            loadNamedImages(m_names, m_images, N);
    }
    void onDisplayScaleChanged() override
    {
        for (ilImageRef& image : m_images)
            image = nullptr;
    }
    ilImage* image(int which) const { return m_images[which].get(); }

protected:
    // names: N picture names, the close picture first; a static table.
    explicit ZnThreeRingPuck(const char16_t* const* names) : ZnPuck(3, kHalfSize, kRings, kCloseTab), m_names(names) {}

private:
    static constexpr int kHalfSize = 70;
    static constexpr int kRings[3] = {23, 47, 62};
    static constexpr int kCloseTab[4] = {99, 126, 115, 8};
    const char16_t* const* m_names;
    ilImageRef m_images[N];
};
