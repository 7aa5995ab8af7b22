/*
 * Keeps the history as a list of owned groups with a position in it. Undo and redo move the
 * position by one user step, which is a group plus the associated groups right after it, or by
 * part of a stepwise group. newGroup discards undone groups, trims to the limits and appends. To
 * remove a group, the code deletes it: the destructor emits destroyed, which is bound to
 * removeGroup, and that erases the list entry and keeps the position valid. A failed command
 * empties the whole history.
 */
#include "foundation/containers/container_list_of.h"
#include "foundation/undo/undo.h"
#include "foundation/undo/undo_group_impl.h"

#include <vector>

namespace kyUndo {

class ManagerImpl : public Manager {
public:
    ManagerImpl() = default;
    ~ManagerImpl() override;

    bool undoIt(bool* flagged) override;
    bool doIt(bool* flagged) override;
    Group* newGroup(const char* name, bool dynamic) override;
    Group* groupAt(int index) override;
    Group* groupAtPosition() override { return atEnd() ? nullptr : *m_position; }
    int groupCount(bool visibleOnly) override;
    bool canUndo() override;
    bool canRedo() override;
    Group* findGroup(int id) override;
    bool undoReaches(int id) override;
    void deleteLastGroup() override;
    void clearAllGroups() override;
    void associateGroups(int firstId, int lastId) override;
    void pointerDestroyed(const void* pointer) override;
    int nextGroupId() override { return ++m_groupCounter; }
    void setMaxGroups(int count) override;
    void setMaxBytes(int bytes) override;
    int maxGroups() override { return m_maxGroups; }
    int maxBytes() override { return m_maxBytes; }
    bool isBusy() override { return m_busyFlag; }
    void removeGroup(Group* group) override;
    int byteSize() override;

private:
    using List = kyContainer::ListOf<Group*>;

    bool atEnd() { return m_position == m_groups.end(); }
    bool atFirst() { return m_position == m_groups.begin(); }
    void setBusy(bool busyNow);
    // Deletes the groups in [first, end); the position must lie outside.
    void deleteGroups(List::iterator first);
    void deleteFirstGroup();
    void trimToLimits(bool reserveOne);
    void pruneUndoneGroups();
    void pruneTrailingInvalidGroups();
    void currentGroupIsInvalid();

    kyRTB::Signal m_tracking;  // this manager's connections to its groups
    // Must be declared before m_position, whose initialiser calls m_groups.end().
    List m_groups;             // owned, oldest first
    // Groups before it are done; the group at it and those after are undone.
    List::iterator m_position = m_groups.end();
    int m_groupCounter = 0;
    int m_maxGroups = 0;
    // Room for 9765 commands of the default 1024 bytes, 9999360 in total.
    int m_maxBytes = 10000000;
    bool m_busyFlag = false;
};

namespace {

Manager* globalManager = nullptr;

}  // namespace

Manager* Manager::create() { return new ManagerImpl; }

Manager* Manager::global() { return globalManager; }

void Manager::setGlobal(Manager* manager)
{
    // The new manager is in place before the old one is deleted, so a listener called from the old
    // one's destructor already gets the new one from global().
    Manager* previous = globalManager;
    globalManager = manager;
    if (previous != manager)
        delete previous;
}

ManagerImpl::~ManagerImpl()
{
    // Done while the signals are still connected, so that removeGroup and the listeners hear of
    // each group.
    clearAllGroups();
    m_tracking.disconnectAll();
    changed.emit<bool>(false);
    changed.disconnectAll();
    groupRemoved.disconnectAll();
    busy.disconnectAll();
}

void ManagerImpl::setBusy(bool busyNow)
{
    // The flag is set before the signal and cleared after it, so isBusy() is true for listeners of
    // both. Group destructors emit busy directly and leave the flag alone.
    if (busyNow) {
        m_busyFlag = true;
        busy.emit<bool>(true);
    } else {
        busy.emit<bool>(false);
        m_busyFlag = false;
    }
}

Group* ManagerImpl::newGroup(const char* name, bool dynamic)
{
    if (m_maxGroups < 0)
        return nullptr;
    trace("--------------------------------------------------------\n");
    trace("kyUndo::newGroup (%s, dynamic = %d)\n", name ? name : "", dynamic ? 1 : 0);
    // Undone groups go first so that they do not count in the trimming. With a limit of 3 and
    // groups a, b, c where c is undone, c goes, two steps remain, and the new group fits without
    // losing a.
    pruneUndoneGroups();
    pruneTrailingInvalidGroups();
    if (!m_groups.empty())
        m_groups.back()->close();
    trimToLimits(true);
    auto* group = new GroupImpl(this, nextGroupId(), name);
    group->setAssociated(dynamic);
    group->destroyed.connect(kyRTB::bind(static_cast<Manager*>(this), &Manager::removeGroup), m_tracking);
    m_groups.pushBack(group);
    m_position = m_groups.end();
    changed.emit<bool>(true);
    return group;
}

Group* ManagerImpl::groupAt(int index)
{
    const int count = m_groups.size();
    if (index < 0)
        index += count;
    if (index < 0 || index >= count)
        return nullptr;
    List::iterator it = m_groups.begin();
    while (index-- > 0)
        ++it;
    return *it;
}

int ManagerImpl::groupCount(bool visibleOnly)
{
    if (!visibleOnly)
        return m_groups.size();
    int count = 0;
    // The first group counts even when it is associated, since no group stands before it.
    for (List::iterator it = m_groups.begin(); it != m_groups.end(); ++it)
        if (it == m_groups.begin() || !(*it)->isAssociated())
            ++count;
    return count;
}

int ManagerImpl::byteSize()
{
    int total = 0;
    for (Group* group : m_groups)
        total += group->byteSize();
    return total;
}

Group* ManagerImpl::findGroup(int id)
{
    for (Group* group : m_groups)
        if (group->id() == id)
            return group;
    return nullptr;
}

bool ManagerImpl::doIt(bool* flagged)
{
    trace("+ kyUndo::Manager: doIt() - %d groups, %d bytes used\n", groupCount(false), byteSize());
    bool result = true;
    if (atEnd()) {
        trace("+ kyUndo::Manager: doIt() - at end of queue.\n");
    } else {
        setBusy(true);
        int total = 0;
        for (;;) {
            Group* group = *m_position;
            const int before = group->currentIndex();
            const bool ok = group->doIt(flagged);
            const int after = group->currentIndex();
            total += after - before;
            if (!ok) {
                // Deletes all groups, so group is a dead pointer after this call and the loop must
                // end.
                currentGroupIsInvalid();
                result = false;
                break;
            }
            // A stepwise group part way through keeps the position.
            if (after > -1 && after < group->commandCount() - 1)
                break;
            ++m_position;
            if (atEnd() || !(*m_position)->isAssociated())
                break;
        }
        setBusy(false);
        // Only empty groups were met: go on to the next real step. A failure
        // has emptied the history and must stay a failure.
        if (result && total == 0) {
            trace("+ kyUndo::Manager: doIt() - empty group, doing again.\n");
            // Each empty group passed brings the position closer to the end, where the repeating
            // stops. Flags raised in the repeat are not reported, because it passes null.
            result = doIt(nullptr);
        }
    }
    changed.emit<bool>(true);
    return result;
}

bool ManagerImpl::undoIt(bool* flagged)
{
    trace("- kyUndo::Manager: undoIt() - %d groups, %d bytes used\n", groupCount(false), byteSize());
    bool result = true;
    if (atFirst()) {
        trace("- kyUndo::Manager: undoIt() - at beginning of queue.\n");
    } else {
        setBusy(true);
        int total = 0;
        // Done commands in the group at the position mean a step in progress, so the undo
        // continues there instead of stepping back. Take three commands with step count 1 and
        // another group before them: the first undo steps onto the group and leaves index 1, the
        // next two stay on it, and the fourth, finding index -1, steps back.
        bool partial = !atEnd() && (*m_position)->currentIndex() > -1;
        for (;;) {
            if (!partial)
                --m_position;
            Group* group = *m_position;
            const int before = group->currentIndex();
            const bool ok = group->undoIt(flagged);
            const int after = group->currentIndex();
            total += before - after;
            partial = after > -1;
            if (!ok) {
                currentGroupIsInvalid();
                result = false;
                break;
            }
            // Going backwards, the group's own association joins it to the one before; doIt has to
            // look at the next group instead.
            if (partial || atFirst() || !group->isAssociated())
                break;
        }
        setBusy(false);
        if (result && total == 0) {
            trace("- kyUndo::Manager: undoIt() - empty group, undoing again.\n");
            result = undoIt(nullptr);
        }
    }
    changed.emit<bool>(true);
    return result;
}

bool ManagerImpl::canUndo()
{
    if (m_groups.empty() || atFirst())
        return false;
    Group* group = atEnd() ? m_groups.back() : *m_position;
    return group->isStepwise() ? group->currentIndex() != -1 : true;
}

bool ManagerImpl::canRedo()
{
    if (atEnd())
        return false;
    Group* group = *m_position;
    const bool isLast = group == m_groups.back();
    if (!isLast && !group->isStepwise())
        return true;
    // A last group offers a redo when commands are left after the current index. An empty one
    // compares -1 with -1, so it offers none.
    return group->currentIndex() < group->commandCount() - 1;
}

bool ManagerImpl::undoReaches(int id)
{
    if (atFirst())
        return false;
    // Walks back over the groups that belong to the next user step. Ids grow along the list, so
    // meeting an id at or below the given one means that the undo gets that far.
    List::iterator it = m_position;
    for (;;) {
        --it;
        Group* group = *it;
        if (group->id() <= id)
            return true;
        if (it == m_groups.begin() || !group->isAssociated())
            return false;
    }
}

void ManagerImpl::deleteGroups(List::iterator first)
{
    // Deleting a group erases its list entry through removeGroup, so the pointers are copied first
    // instead of walking a list that changes underneath.
    std::vector<Group*> doomed;
    for (List::iterator it = first; it != m_groups.end(); ++it)
        doomed.push_back(*it);
    // Each group leaves the list through its destroyed signal.
    for (Group* group : doomed)
        delete group;
}

void ManagerImpl::deleteFirstGroup()
{
    // Read before the deletion. From a, a2, b with a2 associated, both a and a2 go and b stays; if
    // the oldest group is itself associated, it goes alone.
    const bool associated = m_groups.front()->isAssociated();
    delete m_groups.front();
    // The rest of the same user step goes with it.
    if (!associated)
        while (!m_groups.empty() && m_groups.front()->isAssociated())
            delete m_groups.front();
    changed.emit<bool>(true);
}

void ManagerImpl::trimToLimits(bool reserveOne)
{
    if (m_maxGroups != 0) {
        // reserveOne keeps a place for the group about to be added, so a limit of 30 trims to 29.
        // The byte limit makes no such allowance, and the new group may exceed it until the next
        // trimming.
        const int limit = m_maxGroups - (reserveOne ? 1 : 0);
        while (!m_groups.empty() && groupCount(true) > limit && m_groups.front()->isRemovable())
            deleteFirstGroup();
    }
    if (m_maxBytes != 0) {
        while (!m_groups.empty() && byteSize() > m_maxBytes && m_groups.front()->isRemovable())
            deleteFirstGroup();
    }
    // Moves the position to the end wherever it was, so callers trim when nothing is undone.
    m_position = m_groups.end();
}

void ManagerImpl::pruneUndoneGroups()
{
    if (atEnd())
        return;
    trace("kyUndo::Manager: pruneUndoneGroups()\n");
    List::iterator first = m_position;
    m_position = m_groups.end();
    deleteGroups(first);
    changed.emit<bool>(true);
}

void ManagerImpl::pruneTrailingInvalidGroups()
{
    trace("kyUndo::Manager: pruneTrailingInvalidGroups()\n");
    // Works back from the newest and stops at the first valid or unremovable group. An invalid
    // group further back stays in the list, and an undo that reaches it fails.
    while (!m_groups.empty() && !m_groups.back()->isValid() && m_groups.back()->isRemovable()) {
        m_position = m_groups.end();
        delete m_groups.back();
        m_position = m_groups.end();
    }
}

void ManagerImpl::clearAllGroups()
{
    trace("kyUndo::Manager: clearAllGroups()\n");
    m_position = m_groups.end();
    deleteGroups(m_groups.begin());
    changed.emit<bool>(true);
}

void ManagerImpl::currentGroupIsInvalid()
{
    if (m_groups.empty())
        return;
    trace("kyUndo::Manager: currentGroupIsInvalid()\n");
    clearAllGroups();
}

void ManagerImpl::deleteLastGroup()
{
    if (!atEnd() || m_groups.empty())
        return;
    trace("kyUndo::Manager: deleteLastGroup()\n");
    // An empty group can go alone; one with commands takes the whole history with it.
    if (m_groups.back()->commandCount() == 0)
        delete m_groups.back();
    else
        clearAllGroups();
    changed.emit<bool>(true);
}

void ManagerImpl::associateGroups(int firstId, int lastId)
{
    trace("kyUndo::Manager: associateGroups (%d, %d)\n", firstId, lastId);
    bool first = true;
    for (Group* group : m_groups) {
        if (group->id() < firstId || group->id() > lastId)
            continue;
        // The first group in the range begins a step of its own and the others join it, whatever
        // their association was before.
        group->setAssociated(!first);
        first = false;
    }
    changed.emit<bool>(true);
}

void ManagerImpl::pointerDestroyed(const void* pointer)
{
    for (Group* group : m_groups)
        group->pointerDestroyed(pointer);
}

void ManagerImpl::setMaxGroups(int count)
{
    m_maxGroups = count;
    // While groups are undone, trimming waits for the next newGroup, which discards them first.
    if (atEnd())
        trimToLimits(false);
}

void ManagerImpl::setMaxBytes(int bytes)
{
    m_maxBytes = bytes;
    if (atEnd())
        trimToLimits(false);
}

void ManagerImpl::removeGroup(Group* group)
{
    List::iterator found = m_groups.begin();
    while (found != m_groups.end() && *found != group)
        ++found;
    if (found == m_groups.end())
        return;
    bool reset = false;
    if (found == m_position) {
        // A group that goes from under the position must not leave it
        // dangling: a stepwise group resets it to the end, any other group
        // hands it to the group after it.
        reset = group->isStepwise();
        ++m_position;
    }
    // Listeners still find the group in the list, but its destructor is already running and its
    // commands are gone.
    groupRemoved.emit<Group*>(group);
    m_groups.erase(found);
    if (reset) {
        m_position = m_groups.end();
        changed.emit<bool>(true);
    }
}

}  // namespace kyUndo
