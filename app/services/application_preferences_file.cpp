#include "app/services/application_preferences_file.h"

#include "app/services/version_manager.h"
#include "services/preferences/user_preference.h"
#include "services/preferences/user_preference_io.h"

namespace {

bool openInApplicationFolder(kyUserPreferenceIO& io)
{
    return io.setApplicationFolder(ZnVersionManager::instance()->applicationFolder());
}

}  // namespace

bool readApplicationPreferences()
{
    kyUserPreferenceIO io;
    return openInApplicationFolder(io) && io.read(kyUserPreference::registry());
}

bool writeApplicationPreferences()
{
    kyUserPreferenceIO io;
    return openInApplicationFolder(io) && io.write(kyUserPreference::registry());
}
