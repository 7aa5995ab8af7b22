#include "installer/libraries/setup/stp_plugin.h"

#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/image_sources.h"
#include "installer/libraries/setup/stp_manager.h"

extern const SKycEmbeddedImage stpSetupImages[];

TStpPlugin::TStpPlugin(TKycPluginManager* parent, const QString& name) : TKycPlugin(parent, nullptr, name)
{
    const QString description = kycGlobalValue(QStringLiteral("SETUP"));
    manager_ = new TStpManager(parent ? kycAppPath() : QString(), this);
    setObject(QStringLiteral("SetupManager"), manager_);
    manager_->setConfigPath(description);
}

void TStpPlugin::setRootPath(const QString& path) { manager_->setRootPath(path); }

void stpRegisterImages() { kycRegisterImageTable(stpSetupImages); }
