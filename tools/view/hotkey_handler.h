#pragma once
// ZnToolHotkeyHandler: what the program's hotkeys do to the tools. Held
// types (1 to 11, 13, 14) act while their key is down: Alt, Space and V
// spring-load the eyedropper, the pan/zoom tool and the transform-layer
// tool over the current tool; B, O and / let a press anywhere resize the
// brush; D holds the brush to diagonals; the keys 1 to 6 arm a marking menu
// for the next press. One-shot types (16 to 45) run a command once. While a
// stroke runs or a tool's drag is under way, hotkeys change nothing; a
// release that arrives then is applied as soon as the block ends, so no
// spring-loaded tool stays behind. The program's keyboard filter installs
// this handler through its Windows-side subclass.
#include <functional>
#include <memory>

class ZnSketchToolManager;
class kyTimer;

class ZnToolHotkeyHandler {
public:
    // What the one-shot commands reach beyond the tools, filled by the
    // program; an empty one does nothing.
    struct Surroundings {
        // A marking-menu command (500 actual size, 501 zoom to fit, 503
        // lasso, 505 last brush, 506 rectangle selection, 540 crop, 585 and
        // 587 next and previous file, 604 to 607 and 637 guides). Without
        // one, 500, 501 and 505 are performed here.
        std::function<void(int command)> markingMenuCommand;
        // The layer at the current position plus the step (-1 or +1), held
        // inside the stack, becomes current in the layer editor and pane.
        std::function<void(int step)> selectNeighbourLayer;
        std::function<void()> newLayer;
        std::function<void()> mergeLayerDown;
        // The Rondel's compact state (27) or full screen (28) switched.
        std::function<void(int type)> switchRondelMode;
        // Hide all panes, palettes and pads, or show again those that were.
        std::function<void()> togglePalettes;
        std::function<void()> closeActiveSnapGuide;
        std::function<bool()> documentOpen;
        std::function<bool()> pageUpIsPrevious;
    };

    explicit ZnToolHotkeyHandler(ZnSketchToolManager* tools);
    virtual ~ZnToolHotkeyHandler();
    ZnToolHotkeyHandler(const ZnToolHotkeyHandler&) = delete;
    ZnToolHotkeyHandler& operator=(const ZnToolHotkeyHandler&) = delete;

    // The handler made last that still lives, or null.
    static ZnToolHotkeyHandler* current();

    virtual void oneShot(int type);
    virtual void heldKeyDown(int type);
    virtual void heldKeyUp(int type);
    // A stroke pending or in progress, or the selected eyedropper,
    // transform-layer or pan/zoom tool engaged.
    bool isHotkeyBlocked() const;
    // Ends what is held; false when nothing was, or for Alt and the keys 1
    // to 6, true for the others (the press that cancelled is swallowed).
    bool cancelHeldKey();
    // Applies a release kept back during a block, once the block is over;
    // true when it did.
    bool applyDeferredRelease();
    int deferredRelease() const { return m_deferredRelease; }

    bool held = false;
    int heldType = -1;
    Surroundings surroundings;

private:
    void performMarkingMenuCommand(int command);
    void startDeferredCheck();

    ZnSketchToolManager* m_tools;
    int m_deferredRelease = -1;
    std::unique_ptr<kyTimer> m_deferredCheck;
};

// The D key is down (the brush's diagonal constraint).
bool dKeyHeld();
