/*
 * Keeps the Marlo library's selection, stores it in preferences and carries out drags between its
 * panels. A pick goes through select, which submits the colour to the host, makes the entry
 * current in the shared library and remembers the id and panel. Drops change the custom set
 * directly and then refresh the window. Colour changes from elsewhere clear the selection, and the
 * controller recognises its own by the source pointer it submits.
 */
#include "colour/marlo_window/marlo_library_controller.h"

#include "colour/marlo/marlo_color_library.h"
#include "services/preferences/user_preference.h"
#include "windows/modeless/modeless_dialog_manager.h"

using kyString::IString;

namespace {

// Shared by all controllers and null until setHost is called, so each use here tests it first. It
// is a plain pointer that is not deleted here.
ZnMarloLibraryHost* s_host = nullptr;

const IString kStandardCollapsedKey(u"MarloStandardGroupCollapsed");
const IString kCustomCollapsedKey(u"MarloCustomGroupCollapsed");

}  // namespace

void ZnMarloLibraryController::setHost(ZnMarloLibraryHost* host) { s_host = host; }

ZnMarloLibraryHost* ZnMarloLibraryController::host() { return s_host; }

ZnMarloColorLibrary& ZnMarloLibraryController::library() { return ZnMarloColorLibrary::inUse(); }

ZnMarloLibraryController::ZnMarloLibraryController()
    : m_standardCollapsed(kyUserPreferenceBool::registerOrGet(kStandardCollapsedKey, false)),
      m_customCollapsed(kyUserPreferenceBool::registerOrGet(kCustomCollapsedKey, false)),
      m_initialMarloId(kyUserPreferenceInt::registerOrGet(IString(u"InitialMarloID"), -1)),
      m_initialMarloGroupId(kyUserPreferenceInt::registerOrGet(IString(u"InitialMarloGroupID"), 0))
{
    // Registered by address, so the destructor has to unregister the same pointer.
    kyPreferenceResetEventHandler::registerHandler(this);
    ZnMarloColorLibrary& colors = library();
    if (ZnMarloColorEntry* entry = entryOf(*m_initialMarloId)) {
        // The stored panel is taken over only together with a colour that was found. The colour is
        // made current without being submitted to the host.
        m_selectedId = *m_initialMarloId;
        colors.setCurrentEntry(entry);
        m_selectedPanelId = *m_initialMarloGroupId;
    } else {
        // A stored id that names no colour any more leaves no selection.
        colors.setCurrentEntry(nullptr);
    }
}

ZnMarloLibraryController::~ZnMarloLibraryController() { kyPreferenceResetEventHandler::unregisterHandler(this); }

ZnMarloColorEntry* ZnMarloLibraryController::entryOf(int id) const { return library().findEntryByCommandId(id, true); }

void ZnMarloLibraryController::show() { ZnModelessDialogManager::instance().setMarloLibraryVisible(true); }

void ZnMarloLibraryController::hide() { ZnModelessDialogManager::instance().setMarloLibraryVisible(false); }

void ZnMarloLibraryController::storePick(int id, int panelId)
{
    *m_initialMarloId = id;
    *m_initialMarloGroupId = panelId;
}

void ZnMarloLibraryController::select(int id, int panelId)
{
    ZnMarloColorLibrary& colors = library();
    const ZnMarloColorEntry* current = colors.currentEntry();
    // Selecting the colour that is already current submits and stores nothing, but the id and
    // panel below are still updated, as the same colour can be picked from another panel.
    if (!current || current->commandId() != id) {
        if (ZnMarloColorEntry* entry = entryOf(id)) {
            // Submitted with this controller as the source, so onColorChanged ignores the notice
            // if it comes back, instead of clearing the selection being made.
            submitPick(entry->color());
            colors.setCurrentEntry(entry);
            storePick(id, panelId);
        } else if (id == -1 && panelId == -1) {
            colors.setCurrentEntry(nullptr);
            storePick(-1, -1);
        }
    }
    m_selectedId = id;
    m_selectedPanelId = panelId;
}

void ZnMarloLibraryController::deselect()
{
    // Nothing to do if either part is already -1, which also spares a refresh at every outside
    // colour change.
    if (m_selectedId == -1 || m_selectedPanelId == -1)
        return;
    select(-1, -1);
    library().setCurrentEntry(nullptr);
    refresh(true);
}

bool ZnMarloLibraryController::isColor(int id) const { return id > 0 && entryOf(id); }

bool ZnMarloLibraryController::isCustomColor(int id) const
{
    const ZnMarloColorEntry* entry = entryOf(id);
    return entry && entry->groupName() == IString(kMarloCustom);
}

bool ZnMarloLibraryController::isInCustomSet(int id) const { return isCustomColor(id); }

void ZnMarloLibraryController::drop(int targetId, int targetPanelId)
{
    if (targetId == m_selectedId)
        return;
    ZnMarloColorLibrary& colors = library();
    // A negative target means no cell under the pointer. The panel id then tells the free area of
    // a panel (0 or more) from a place outside the window (below 0).
    const bool outside = targetId < 0;
    const bool fromColor = m_selectedId >= 0 && isColor(m_selectedId);
    bool changed = false;
    if (targetPanelId == m_selectedPanelId) {
        if (fromColor && !outside) {
            // Custom onto custom: the two swap.
            if (isCustomColor(targetId)) {
                if (const ZnMarloColorEntry* entry = entryOf(m_selectedId))
                    colors.swapEntries(entry->groupName(), m_selectedId, targetId);
                select(m_selectedId, m_selectedPanelId);
            }
            // Also set when the target is a standard colour: nothing moves, but the window is
            // refreshed.
            changed = true;
        }
    } else if (fromColor) {
        if (outside && targetPanelId < 0) {
            // Dragged out of the window: a custom colour goes, unless it was
            // dragged from the current-colour view.
            if (isInCustomSet(m_selectedId) && m_selectedPanelId != kColorInfoPanel) {
                // Reached only for a custom colour, so entryOf has already found the entry for
                // this id.
                colors.removeEntry(entryOf(m_selectedId)->groupName(), m_selectedId);
                colors.setCurrentEntry(nullptr);
            }
            changed = true;
        } else if (outside) {
            // Dropped on a panel's free area: a copy joins the custom set, and the copy, not the
            // original, becomes the current and selected colour.
            ZnMarloColorEntry* copy = colors.addCustomCopy(m_selectedId);
            colors.setCurrentEntry(copy);
            m_selectedId = copy->commandId();
            changed = true;
        } else if (isCustomColor(targetId)) {
            // Dropped on a custom cell: the target's id tells the library where the copy belongs.
            // If no copy is returned, the selection stays as it was.
            if (ZnMarloColorEntry* copy = colors.insertCustomCopy(targetId, m_selectedId)) {
                colors.setCurrentEntry(copy);
                m_selectedId = copy->commandId();
            }
            changed = true;
        }
    } else if (complementaryPressed && dropArmed) {
        // Both flags and the pending id are cleared whichever way the drop ends, so one press on
        // the complementary bar can't add a second copy later.
        complementaryPressed = false;
        dropArmed = false;
        if (outside && targetPanelId >= 0)
            colors.addCustomCopy(pendingComplementaryId);
        else if (!outside && isCustomColor(targetId))
            colors.insertCustomCopy(targetId, pendingComplementaryId);
        pendingComplementaryId = -1;
        changed = true;
    }
    if (!changed)
        return;
    // Panel 0, the brand picture, and -1 can't become the selected panel, so the former one stays.
    if (targetPanelId > 0)
        m_selectedPanelId = targetPanelId;
    refresh(true);
}

void ZnMarloLibraryController::onColorChanged(const kyColorRGBA&, const void* source)
{
    if (source != this)
        deselect();
}

void ZnMarloLibraryController::beforeReset(int kind)
{
    // The kind is a set of bits, so a reset covering several things is handled here as long as the
    // palette bit is among them.
    if (!(kind & kColorPaletteReset))
        return;
    ZnMarloColorLibrary& colors = library();
    // The id is read before the custom colours are cleared, as the current entry may be one of
    // them. Looking it up afterwards tells whether it survived: a standard colour keeps its
    // selection, a cleared custom one loses it.
    const int remembered = colors.currentEntry() ? colors.currentEntry()->commandId() : -1;
    colors.clearCustomColors();
    if (remembered != -1 && !entryOf(remembered)) {
        m_selectedId = -1;
        m_selectedPanelId = -1;
    }
    kyUserPreference::resetByName(kStandardCollapsedKey);
    kyUserPreference::resetByName(kCustomCollapsedKey);
}

void ZnMarloLibraryController::setBlenderMode(bool on)
{
    // Setting the mode it already has returns early and causes no refresh.
    if (on == m_blenderMode)
        return;
    m_blenderMode = on;
    refresh(false);
}

void ZnMarloLibraryController::submitPick(const kyColorRGBA& color)
{
    if (!s_host)
        return;
    // The colour is submitted before the tool is chosen. Without a host a pick still changes the
    // selection but reaches no brush.
    s_host->submitColorChange(color, this);
    s_host->selectToolForCurrentBrush();
}

void ZnMarloLibraryController::requestToggle()
{
    if (s_host)
        s_host->toggleLibraryWindow();
}
