#pragma once
// What text calls take from a device context: its font's face, text colours
// and background mode, and where it draws; and drawing shaped runs there.

#include "platform/w32/gdi/gdi_state.h"
#include "platform/w32/text/font_face.h"

namespace w32::detail {

// The text metrics of a face as a logical font asks for it.
TEXTMETRICW describeMetrics(const FontMetrics& metrics, const LOGFONTW& font);

class TextContext {
public:
    // Holds the layer's lock while it lives.
    explicit TextContext(HDC hdc);

    bool valid() const { return m_dc != nullptr && m_face != nullptr; }
    // False when the context has nowhere to draw (its window went).
    bool drawable() const { return m_drawable; }
    FontFace* face() const { return m_face; }
    const FontMetrics& metrics() const { return faceMetrics(m_face); }
    const LOGFONTW& font() const { return m_font; }
    DcState& state() { return m_dc->state; }
    int lineHeight() const { return metrics().ascent + metrics().descent; }

    // Glyphs only, at a cell whose top-left corner is logical (x, y).
    // advances (pixels, one per UTF-16 unit) replace the shaped ones.
    void drawRun(const TextRun& run, int x, int y, const int* advances = nullptr);
    // Underline and strike-out lines the font asks for, across a cell run.
    void drawFontLines(int x, int y, int width);
    // A horizontal line below the baseline of a cell at y.
    void underline(int left, int right, int y);
    void fillBackground(const RECT& box);
    // Keeps later drawing inside a logical box.
    void clipTo(const RECT& box);

private:
    void rule(int left, int right, int top, int thickness);

    UserLock m_lock;
    DeviceContext* m_dc = nullptr;
    FontFace* m_face = nullptr;
    LOGFONTW m_font{};
    DrawTarget m_target;
    bool m_drawable = false;
};

}  // namespace w32::detail
