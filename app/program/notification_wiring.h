#pragma once
// The announcements in the running program: their folder beside the user
// preferences, the downloads through the threaded download task, the pane
// behind command 682 and Help > Quillmarch News, and the start-up show and
// check. At exit the check and any download end before the preferences are
// written for the last time.

#include "platform/w32/core/types.h"

// The start-up entry, once the main window and its first document are up;
// the pane's result (0 when nothing was shown). The main window gets the
// keyboard back whenever the pane closes.
int startNotifications(w32::HWND mainWindow);
// True when an announcement is stored, so there is a page to show.
bool hasStoredNotification();
void showNotificationPane();
void stopNotifications();
