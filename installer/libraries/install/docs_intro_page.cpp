#include "installer/libraries/install/docs_intro_page.h"

#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/page_layout.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

TStpCorvidDocsIntroPage::TStpCorvidDocsIntroPage(TKycPluginAction* action)
    : TKycPluginPage(action, QStringLiteral("StpCorvidDocsIntroPage"), tr("{product} {version} {variant} Installer"),
                     QStringLiteral("StpGetDestinationPage"))
{
    manager_ = stpSetupManager(this);
}

QString TStpCorvidDocsIntroPage::title() const
{
    return kycSimplifyText(kycExpandSymbols(tr("{product} {version} {variant} Installer"), manager_, true), 1);
}

QString TStpCorvidDocsIntroPage::sideBarImageName() const { return manager_ ? manager_->sidebarImage() : QString(); }

QString TStpCorvidDocsIntroPage::headText() const { return fpHead_ ? fpHead_->text() : QString(); }

bool TStpCorvidDocsIntroPage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    auto* layout = stpPageLayout(parent);
    fpHead_ = stpPageHead(parent);
    fpHead_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QString url;
    if (manager_ && manager_->configuration()) {
        kycLog(QStringLiteral("Checking config for documentation URL"));
        TKycXmlNode* node = manager_->configuration()->select(QStringLiteral("documentation_url"));
        url =
            node->isNull() ? QStringLiteral("<font color=red>documentation url not unspecified!</font>") : node->text();
    }
    fpHead_->setText(kycExpandSymbols(
        tr("Welcome to the {product} installer.<p>This utility will guide you through the process of installing your "
           "documentation. If you choose to not install the documentation, you can read it directly off the CD, or "
           "access it from our website at:<br><b>%1</b><br>For further details on these choices, please refer to the "
           "installation guide provided as a PDF on the CorvidTools CD.<p>Click Next to install the {product}.")
            .arg(url),
        manager_, true));
    layout->addWidget(fpHead_);
    return true;
}

bool TStpCorvidDocsIntroPage::shown()
{
    emit background(false);
    emit enableBack(false);
    emit enableNext(true);
    return true;
}
