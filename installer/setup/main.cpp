// The installer: a wizard whose pages come from plug-ins, here the built-in
// set-up plug-in.
#include "installer/libraries/install/docs_handler.h"
#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/install_scope.h"
#include "installer/libraries/install/instexe_handler.h"
#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/msi/stp_inst_msi_handler.h"
#include "installer/libraries/msi/stp_msi_handler.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_plugin.h"
#include "installer/libraries/wizard/plugin_widget.h"
#include "installer/setup/language_choice.h"
#include "installer/setup/main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before Qt starts threads: the scope is handed on in the environment.
    stpSettleInstallScope(argc, argv);
    stpRegisterImages();
    kycRegisterApplicationImages();
    // Handler factories come first; each kind of handler adds its own here.
    TStpHandler::registerFactory();
    TStpCorvidDocsHandler::registerFactory();
    TStpInstMsiHandler::registerFactory();
    TStpMsiHandler::registerFactory();
    TStpInstExeHandler::registerFactory();

    QApplication application(argc, argv);
    const QString applicationPath = kycAppPath();
    const SKycLanguageList* language = kycLanguageForLocale(kycCurrentLocale());
    language = kycLanguageFromProgramName(QString::fromLocal8Bit(argv[0]), language);
    if (language)
        kycInstallCatalogues(language->catalogues);

    frmProductConfigWiz window;
    window.prepare();
    auto* plugin = new TStpPlugin(window.pluginWidget()->manager(), QStringLiteral("Setup"));
    plugin->setRootPath(applicationPath);
    new TStpInstallAction(plugin);
    const int status = application.exec();
    return status != 0 ? status : kycExitStatus();
}
