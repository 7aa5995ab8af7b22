#pragma once
// The user preference file of the application folder, read into and written
// from the process-wide preference registry.

// False (the registry unchanged) when the file is missing or unreadable.
bool readApplicationPreferences();
// Written whole under a temporary name, then renamed over the old file.
bool writeApplicationPreferences();
