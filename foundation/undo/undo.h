#pragma once
// kyUndo: undo and redo. A Command is one undoable step that does and undoes
// itself; commands are collected in Groups, one per user action; the
// Manager keeps the groups in a list with a position that separates done
// groups (before it) from undone ones (at it and after it), moves the
// position on undo and redo, merges consecutive groups into one user step
// when asked, and limits the history by number of steps and by memory.
//
// Main thread only; nothing is locked.

#include "foundation/core/callback_signal.h"

namespace kyUndo {

class Group;

// Flags shared by commands and groups. A new state is only valid; nothing
// makes an invalid state valid again.
class State {
public:
    bool isDone() const { return (m_flags & done) != 0; }
    bool isUndone() const { return (m_flags & undone) != 0; }
    bool isValid() const { return (m_flags & valid) != 0; }
    void markDone() { m_flags = (m_flags | done) & ~undone; }
    void markUndone() { m_flags = (m_flags | undone) & ~done; }
    void markInvalid() { m_flags &= ~valid; }

private:
    enum : unsigned { done = 1, undone = 2, valid = 4 };
    unsigned m_flags = valid;
};

class Command : public State {
public:
    // With a group the command attaches itself to it; with none (undo is
    // switched off) it is recorded nowhere.
    Command(Group* group, const char* name);
    virtual ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    virtual bool doIt() = 0;
    virtual bool undoIt() = 0;
    virtual int byteSize();
    // Called on every command of a group before any of them is deleted.
    virtual void aboutToBeDeleted();
    // Raised by the command while doing or undoing when the whole canvas
    // must be recomposited afterwards.
    virtual bool flag();
    virtual void setFlag(bool raised);

    void attach(Group* group);
    // "noname" when the command has none.
    const char* name() const;
    // 0 until attached, then the group's command number (1, 2, ...).
    int id() const { return m_id; }

    // Used by the group: an invalid command fails, a done command counts as
    // done, and a failure makes the command invalid.
    bool performDoIt();
    bool performUndoIt();

private:
    using Step = bool (Command::*)();
    using Mark = void (State::*)();
    bool perform(Step step, bool alreadyThere, Mark mark, const char* stepText, const char* failureText);

    int m_id = 0;
    char* m_name = nullptr;
    bool m_flag = false;
};

class Group : public State {
public:
    virtual ~Group() = 0;
    // Both report a raised command flag through flagged when it is not null.
    virtual bool doIt(bool* flagged) = 0;
    virtual bool undoIt(bool* flagged) = 0;
    virtual void addCommand(Command* command) = 0;
    // Negative indices count from the end (-1 is the last); null outside.
    virtual Command* commandAt(int index) = 0;
    virtual int commandCount() = 0;
    virtual int byteSize() = 0;
    virtual const char* name() = 0;
    virtual int id() = 0;
    virtual int nextCommandId() = 0;
    virtual void setRemovable(bool removable) = 0;
    virtual bool isRemovable() = 0;
    virtual bool isAssociated() = 0;
    virtual void setAssociated(bool associated) = 0;
    // Pointers the group's commands depend on; when one is destroyed the
    // group becomes invalid.
    virtual void declarePointer(const void* pointer) = 0;
    virtual bool isPointerDeclared(const void* pointer) = 0;
    virtual void pointerDestroyed(const void* pointer) = 0;
    // How many commands one doIt or undoIt handles; 0 or less means all.
    virtual void setStepCount(int count) = 0;
    virtual int stepCount() = 0;
    virtual void removeCommands(int from, int to) = 0;
    // The index of the last done command, -1 when none.
    virtual int currentIndex() = 0;
    virtual void setStepwise(bool stepwise) = 0;
    virtual bool isStepwise() = 0;
    virtual void close() = 0;
};

class Manager {
public:
    static Manager* create();
    // The program-wide manager; null until one is set.
    static Manager* global();
    // Deletes the previous manager when it is a different object.
    static void setGlobal(Manager* manager);

    virtual ~Manager() = default;
    // Undo and redo; false when a command failed (the history is then gone).
    virtual bool undoIt(bool* flagged) = 0;
    virtual bool doIt(bool* flagged) = 0;
    // Null while undo is switched off (a negative group limit).
    virtual Group* newGroup(const char* name, bool dynamic) = 0;
    // From the oldest for index >= 0, from the newest for index < 0.
    virtual Group* groupAt(int index) = 0;
    virtual Group* groupAtPosition() = 0;
    // With visibleOnly, the number of user steps: associated groups count
    // with the group before them.
    virtual int groupCount(bool visibleOnly) = 0;
    virtual bool canUndo() = 0;
    virtual bool canRedo() = 0;
    virtual Group* findGroup(int id) = 0;
    // Whether one undo goes back as far as the group with this id.
    virtual bool undoReaches(int id) = 0;
    virtual void deleteLastGroup() = 0;
    virtual void clearAllGroups() = 0;
    virtual void associateGroups(int firstId, int lastId) = 0;
    virtual void pointerDestroyed(const void* pointer) = 0;
    virtual int nextGroupId() = 0;
    // 0 means no limit; a negative group limit switches undo off.
    virtual void setMaxGroups(int count) = 0;
    virtual void setMaxBytes(int bytes) = 0;
    virtual int maxGroups() = 0;
    virtual int maxBytes() = 0;
    virtual bool isBusy() = 0;
    // Run when a group is destroyed.
    virtual void removeGroup(Group* group) = 0;
    // The sum of the groups' sizes.
    virtual int byteSize() = 0;

    // bool: true before and false after a pass, and around the deletion of
    // a group's commands.
    kyRTB::Signal busy;
    // Group*: a destroyed group leaves the list.
    kyRTB::Signal groupRemoved;
    // bool: true after every change of the list or the position; false once
    // from the manager's destructor.
    kyRTB::Signal changed;
};

// The undo trace log. Nothing is written until openTraceLog has been
// called; the file is appended to and closed at exit.
void openTraceLog(const char* path);
// printf-style; one call writes at most 1023 characters.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kyUndo
