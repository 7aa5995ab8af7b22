#pragma once
// The New Brush question: a copy of the current brush, a fresh custom brush
// of one of seven kinds, or the brushes of a brush file. The dialog only
// answers; the caller does the work.
#include "foundation/strings/istring.h"
#include "windows/dialog/win32_dialog.h"

class ZnNewCustomBrushController {
public:
    virtual ~ZnNewCustomBrushController() = default;
    // True when the user accepted; the answers are in the arguments then.
    virtual bool run(w32::HWND owner, bool& copyCurrent, int& kind, kyString::IString& path) = 0;
};

class ZnWinNewCustomBrushController : public ZnNewCustomBrushController {
public:
    // Needs an owner window; only an end with OK (or Browse) is accepted.
    bool run(w32::HWND owner, bool& copyCurrent, int& kind, kyString::IString& path) override;
};

class ZnWin32NewCustomBrushDialog : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 2020;
    static constexpr int kFirstRadio = 1000;
    static constexpr int kCopyCurrentRadio = 1010;
    static constexpr int kBrowse = 1011;

    // The radio button of a brush kind, and the kind of a radio button
    // (-1 for the copy button and unknown ids).
    static int radioForKind(int kind);
    static int kindForRadio(int radio);

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;

    bool copyCurrent() const { return m_copyCurrent; }
    void setCopyCurrent(bool on) { m_copyCurrent = on; }
    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    const kyString::IString& path() const { return m_path; }
    void setPath(const kyString::IString& path) { m_path = path; }

private:
    void browse();

    bool m_copyCurrent = true;
    int m_kind = 0;
    kyString::IString m_path;
};

// Runs the question for its owner (the main window); true when accepted.
bool runNewCustomBrushDialog(w32::HWND owner, bool& copyCurrent, int& kind, kyString::IString& path);
