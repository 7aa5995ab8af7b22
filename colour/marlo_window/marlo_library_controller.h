#pragma once
// ZnMarloLibraryController: the cross-platform controller of the Marlo
// library window. It holds which colour and which panel of the window were
// pressed last, the press state of the window's tabs and bars, the collapse
// preferences of the two colour panels and the blender mode; it turns a pick
// into the program's colour change, drags and drops into edits of the
// "Custom" set, and restores the last pick at start-up. The window side
// (ZnWinMarloLibraryController) implements the pure operations.
// Main thread only.
#include "colour/marlo_window/marlo_library_host.h"
#include "foundation/strings/istring.h"
#include "services/preferences/preference_reset_handler.h"

class ZnMarloColorEntry;
class ZnMarloColorLibrary;

// The tooltip half of the palette windows' controller.
class ZnToolTipReceiver {
public:
    virtual ~ZnToolTipReceiver() = default;
    // A rectangle in window image coordinates (y upwards).
    virtual void addToolTip(int x, int y, int width, int height, const kyString::IString& text) = 0;
    virtual void clearToolTips() = 0;
};

class ZnMarloLibraryController : public ZnToolTipReceiver, public kyPreferenceResetEventHandler {
public:
    // Panel ids of the window.
    enum Panel { kBrandPanel = 0, kStandardPanel = 1, kColorInfoPanel = 2, kCustomPanel = 3 };
    // The colour-palette bit of a preference reset.
    static constexpr int kColorPaletteReset = 2;

    // The program's controller with its window, made on first use.
    static ZnMarloLibraryController* instance();
    // The program's host (not owned); none by default.
    static void setHost(ZnMarloLibraryHost* host);
    static ZnMarloLibraryHost* host();

    // Binds the collapse preferences and restores the pick that
    // "InitialMarloID" names.
    ZnMarloLibraryController();
    ~ZnMarloLibraryController() override;
    ZnMarloLibraryController(const ZnMarloLibraryController&) = delete;
    ZnMarloLibraryController& operator=(const ZnMarloLibraryController&) = delete;

    virtual void destroyWindow() = 0;
    // Store "Marlo Library Visible"; the window side shows or hides first.
    virtual void show();
    virtual void hide();
    virtual bool isVisible() = 0;
    // Resizes the window to the image.
    virtual void fitWindow() = 0;
    // Redraws the window, every panel rebuilt first with rebuild.
    virtual void refresh(bool rebuild) = 0;
    // The screen position of the window's client point (3, 3).
    virtual void toolTipOrigin(int& x, int& y) = 0;

    // A press on the element id of panel panelId: a colour is picked at once
    // (unless it is already current); (-1, -1) clears the pick.
    virtual void select(int id, int panelId);
    // Another colour source took over: the pick is cleared.
    virtual void deselect();
    void setSelectedId(int id) { m_selectedId = id; }
    int selectedId() const { return m_selectedId; }
    int pressedId() const { return m_pressedId; }
    void setPressedId(int id) { m_pressedId = id; }
    int selectedPanelId() const { return m_selectedPanelId; }
    // The pen went up over panel targetPanelId (-1 outside every panel) on
    // element targetId (-1 none) after it went down on the selection.
    virtual void drop(int targetId, int targetPanelId);
    bool isPressedColor() const { return isColor(m_pressedId); }
    bool isColor(int id) const;
    bool isCustomColor(int id) const;
    bool isInCustomSet(int id) const;
    // A colour change; one that this controller made is its own echo.
    virtual void onColorChanged(const kyColorRGBA& color, const void* source);

    void beforeReset(int kind) override;

    // The colourless blender instead of a colour; a change redraws.
    void setBlenderMode(bool on);
    bool blenderMode() const { return m_blenderMode; }
    // The colour as the program's colour change of this controller, then the
    // tool of the current brush.
    void submitPick(const kyColorRGBA& color);
    // Shows or hides the window through the program's editor toggle.
    void requestToggle();

    bool standardCollapsed() const { return *m_standardCollapsed; }
    void setStandardCollapsed(bool collapsed) { *m_standardCollapsed = collapsed; }
    bool customCollapsed() const { return *m_customCollapsed; }
    void setCustomCollapsed(bool collapsed) { *m_customCollapsed = collapsed; }

    // Set by the panels while the pen is down on them.
    bool tabPressed = false;
    bool setBarPressed = false;
    bool complementaryPressed = false;
    int setBarX = 0;
    int complementaryBarX = 0;
    int pendingComplementaryId = -1;
    bool dropArmed = false;

protected:
    static ZnMarloColorLibrary& library();

private:
    ZnMarloColorEntry* entryOf(int id) const;
    void storePick(int id, int panelId);

    int m_selectedId = -1;
    int m_pressedId = -1;
    int m_selectedPanelId = -1;
    bool* m_standardCollapsed;
    bool* m_customCollapsed;
    int* m_initialMarloId;
    int* m_initialMarloGroupId;
    bool m_blenderMode = false;
};
