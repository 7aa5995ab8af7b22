#include "installer/libraries/install/unpack_page.h"

#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/page_layout.h"
#include "installer/libraries/payload/payload.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

TStpUnpackPage::TStpUnpackPage(TKycPluginAction* action)
    : TKycPluginPage(action, QStringLiteral("StpUnpackPage"), tr("Unpacking software "),
                     QStringLiteral("StpComponentPage"))
{
    manager_ = stpSetupManager(this);
    setImplicit(true);
}

QString TStpUnpackPage::headText() const { return fpHead_ ? fpHead_->text() : QString(); }

bool TStpUnpackPage::prepare()
{
    // The configuration step runs as the wizard leaves the folder page.
    if (TStpInstallAction* install = stpInstallAction(this))
        install->prepareConfiguration();
    return true;
}

bool TStpUnpackPage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    auto* layout = stpPageLayout(parent);
    fpHead_ = stpPageHead(parent);
    fpHead_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fpHead_->setText(kycExpandSymbols(tr("Unpacking software"), plugin(), true));
    layout->addWidget(fpHead_);
    return true;
}

bool TStpUnpackPage::showing()
{
    // The work starts a moment after the page shows: a click before it ends
    // would leave for pages that have no description to show yet.
    emit enableNext(false);
    emit enableBack(false);
    progressBegin(SLOT(unpack()));
    return true;
}

bool TStpUnpackPage::shown()
{
    emit background(false);
    return true;
}

void TStpUnpackPage::unpack()
{
    TStpInstallAction* install = stpInstallAction(this);
    TPayload* payload = install ? install->payload() : nullptr;
    bool failed = false;
    if (payload) {
        const QString target = install->extractionPath();
        if (!payload->isOpen())
            payload->open(TStr(kycCommandLineArgument(0)));
        if (payload->isOpen() && !target.isEmpty()) {
            kycLog(QStringLiteral("asking payload to unpack to: %1").arg(target));
            if (payload->unpack(TStr(), TStr(target))) {
                if (manager_ && !manager_->isConfigLoaded()) {
                    manager_->setRootPath(target);
                    manager_->setConfigPath(QString());
                }
            } else {
                failed = true;
            }
        } else if (target.isEmpty()) {
            failed = true;
        }
        if (failed && fpHead_)
            fpHead_->setText(tr("There was an error unpacking the setup files to %1. Please verify that that path "
                                "exists and is writable. You can click 'Back' to specify a new path and try again.")
                                 .arg(target));
        if (manager_) {
            QStringList missing;
            for (const QString& name : manager_->pendingTranslations())
                if (!kycLoadTranslation(kycCurrentLocale(), name, target))
                    missing << name;
            manager_->setPendingTranslations(missing);
        }
        payload->setProgressCallback(nullptr);
    }
    progressEnd();
    if (failed)
        emit enableBack(true);  // back to the folder page, to choose another
    else
        emit moveNext();
}
