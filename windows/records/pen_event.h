#pragma once
// One pen, mouse or touch sample as the windows hand it to the canvas and the
// tools. y counts upward from the bottom edge of the client area.

class ZnPenEvent {
public:
    enum Modifier { kShift = 1, kCtrl = 2 };
    enum Source { kMouse = 1, kPen = 2, kTouch = 3 };

    ZnPenEvent() = default;
    ZnPenEvent(float x, float y, float pressure, int modifiers, int source, float scale)
        : m_x(x), m_y(y), m_pressure(pressure), m_modifiers(modifiers), m_source(source), m_scale(scale)
    {}
    ZnPenEvent(int x, int y, float pressure, int modifiers, int source, float scale)
        : ZnPenEvent(static_cast<float>(x), static_cast<float>(y), pressure, modifiers, source, scale)
    {}

    float x() const { return m_x; }
    float y() const { return m_y; }
    float pressure() const { return m_pressure; }
    int modifiers() const { return m_modifiers; }
    int source() const { return m_source; }
    float scale() const { return m_scale; }
    // The position in the view's scale: samples that tools make themselves
    // carry the display scale, window samples 1.
    float scaledX() const { return m_scale * m_x; }
    float scaledY() const { return m_scale * m_y; }

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_pressure = 0.0f;
    int m_modifiers = 0;
    int m_source = 0;
    float m_scale = 1.0f;
};
