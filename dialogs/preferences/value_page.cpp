/*
 * Reloads a page after a reset, then refills its window if it has one.
 */
#include "dialogs/preferences/preference_pages.h"

void ZnPreferencesValuePage::refreshAfterReset(int kinds)
{
    load(kinds);
    if (m_window)
        activate(m_window);
}
