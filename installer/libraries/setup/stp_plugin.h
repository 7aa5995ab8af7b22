#pragma once
// The built-in set-up plug-in "Setup": owner of the set-up manager, which
// its pages find through the object symbol "SetupManager".
#include "installer/libraries/wizard/plugin.h"

class TStpManager;

class TStpPlugin : public TKycPlugin {
    Q_OBJECT
public:
    // Reads the description named by the global value "SETUP" (else
    // "setup_config", else setup.xml beside the installer).
    TStpPlugin(TKycPluginManager* parent, const QString& name);

    void setRootPath(const QString& path);
    TStpManager* setupManager() const { return manager_; }

private:
    TStpManager* manager_;
};

// Makes the plug-in's pictures known by name; once is enough.
void stpRegisterImages();
