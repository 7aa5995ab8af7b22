#pragma once
// The factory defaults of the Rondel's seven button menus: their names,
// titles, button pictures and commands. The program uses the Plenum
// variant, whose menus are kept in the Rondel menu file.
#include "foundation/strings/istring.h"

class ZnRondelMarkingMenuMgr {
public:
    virtual ~ZnRondelMarkingMenuMgr() = default;
    // "MM0" ... "MM6".
    virtual kyString::IString menuName(int index) const;
    // Empty outside 0 ... 6.
    virtual kyString::IString menuTitle(int index) const;
    // Outside 0 ... 6 the outputs are left as they are.
    virtual void menuImages(int index, kyString::IString& normal, kyString::IString& disabled,
                            kyString::IString& rolledOver, kyString::IString& pressed) const;
    // The eight commands a ... h (0 for an empty position); outside 0 ... 6
    // the array is left as it is.
    virtual void defaultCommands(int index, int commands[8]) const = 0;
    virtual bool persistsDefinitions() const { return false; }
};

class ZnRondelMarkingMenuMgrPlenum : public ZnRondelMarkingMenuMgr {
public:
    // A sandboxed installation offers no next or previous image.
    explicit ZnRondelMarkingMenuMgrPlenum(bool sandboxed = false) : m_sandboxed(sandboxed) {}

    void defaultCommands(int index, int commands[8]) const override;
    bool persistsDefinitions() const override { return true; }

private:
    bool m_sandboxed;
};
