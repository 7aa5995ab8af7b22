#pragma once
// ZnApplication: the painting program's one application object. It holds
// live handles on the application-wide preferences, reads and writes the
// user preference file, keeps a file to open until the main window exists,
// and resets its preferences on a factory reset.
#include "foundation/strings/istring.h"
#include "foundation/threads/thread_mutex.h"
#include "services/preferences/preference_reset_handler.h"

class ZnApplication : public kyPreferenceResetEventHandler {
public:
    // Made on first use, on the main thread, before any other thread.
    static ZnApplication* instance();

    ZnApplication(const ZnApplication&) = delete;
    ZnApplication& operator=(const ZnApplication&) = delete;

    // Reads the user preference file; missing or unreadable files leave
    // the defaults, without a message.
    void loadPreferences();
    // Whether loadPreferences found a user preference file to read: false
    // on the program's first start for this user.
    bool preferencesRead() const { return m_preferencesRead; }
    void saveUserPreferences();
    // Saves what a started application holds, then deletes the object; a
    // later instance() makes a new one.
    void shutdown();

    // Without a main window the path waits and true is returned.
    bool openFile(const kyString::IString& path);
    const kyString::IString& pendingFile() const { return m_pendingFile; }

    bool isStarted() const { return m_started; }
    // "Enable Rotate Canvas" as it stood at start-up: a change takes effect
    // at the next start.
    bool rotateCanvasAtStartup() const { return m_rotateCanvasAtStartup; }
    // Guards the user preference file while it is written; shared with the
    // notification feed's background work.
    kyThread::Mutex& lock() { return m_lock; }

    float penPressureMultiplier() const { return *m_penPressureMultiplier; }
    float steadyStrokeSmoothness() const { return *m_steadyStrokeSmoothness; }
    bool isLeftHanded() const { return *m_leftHanded; }

    // Bit 8: rotate canvas and pen pressure; bit 1: the brush resize and
    // colour options; bits 8 and 16: handedness.
    void beforeReset(int kind) override;

private:
    ZnApplication();
    ~ZnApplication() override;

    kyThread::Mutex m_lock{true};
    bool m_started = false;
    bool m_preferencesRead = false;
    float* m_penPressureMultiplier;
    float* m_steadyStrokeSmoothness;
    bool* m_leftHanded;
    bool* m_enableRotateCanvas;
    bool m_rotateCanvasAtStartup;
    bool* m_enableBrushResizeOpacity;
    bool* m_enableColorBrightnessSaturation;
    bool* m_enableColorBrightnessOnly;
    bool* m_enableColorSaturationOnly;
    kyString::IString m_pendingFile;
};
