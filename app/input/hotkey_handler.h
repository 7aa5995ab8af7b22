#pragma once
// ZnHotkeyHandler: what the program's single keys do. Held keys switch a
// mode on while they are down (types 1 to 15), one-shot keys run a command
// (types 16 to 45). The tools implement the modes and commands;
// ZnWinHotkeyHandler adds the mapping from menu and accelerator command ids
// to one-shot types.

class ZnHotkeyHandler {
public:
    virtual ~ZnHotkeyHandler() = default;
    virtual void runCommand(int type) = 0;
    virtual void heldKeyDown(int type) = 0;
    virtual void heldKeyUp(int type) = 0;
    virtual void commandToHotkey(int commandId) = 0;
    // True while a stroke, a selection drag or a busy tool is active.
    virtual bool isInteractionActive() = 0;
    // Ends an active held mode; true unless that mode was Alt or one of
    // the keys 1 to 6.
    virtual bool endHeldMode() = 0;
};

class ZnWinHotkeyHandler : public ZnHotkeyHandler {
public:
    // The handler the tools installed, or null.
    static ZnWinHotkeyHandler* instance();
    static void install(ZnWinHotkeyHandler* handler);

    // A command id of the table runs its one-shot type; others do nothing.
    void commandToHotkey(int commandId) override;
};

// The one-shot type of a command id, or -1.
int hotkeyTypeOfCommand(int commandId);
