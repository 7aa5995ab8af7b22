#pragma once
// Whether the OpenGL driver may draw the canvas: decided once per process
// from the screen's pixel format (a generic or generic-accelerated format
// means no real driver, and the canvas draws through its DIB). The variable
// QMP_DISABLE_ICD_CHECK, with any value, skips the check.

class ZnGLDriverCheck {
public:
    static ZnGLDriverCheck& instance();

    bool hasAcceleratedDriver() const { return m_accelerated; }
    // A fault in the driver's context creation was caught; never cleared.
    bool faulted() const { return m_faulted; }
    void setFaulted() { m_faulted = true; }
    // The exception code the guarded context creation filters on.
    static bool isAccessViolation(unsigned long code) { return code == 0xC0000005ul; }

    // The check itself, for the instance and for tests.
    static bool detectAcceleratedDriver();

private:
    ZnGLDriverCheck();

    bool m_accelerated = false;
    bool m_faulted = false;
};
