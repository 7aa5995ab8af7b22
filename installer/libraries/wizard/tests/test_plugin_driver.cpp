// The driver of the test plug-in library: its description names the
// plug-in's actions and pages.
#include "installer/libraries/wizard/tests/scripted_plugin.h"

extern "C" __attribute__((visibility("default"))) int kyc_plugin_init(TKycPluginManager* manager, TKycXmlNode* plugin)
{
    return buildScriptedPlugin(manager, plugin);
}
