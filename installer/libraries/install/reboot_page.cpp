#include "installer/libraries/install/reboot_page.h"

#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/page_layout.h"
#include "installer/libraries/plugin/label.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/message_factory.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TStpRebootPage::TStpRebootPage(TKycPluginAction* action)
    : TKycPluginPage(action, QStringLiteral("StpRebootPage"), tr("Reboot Required "))
{
    manager_ = stpSetupManager(this);
}

QString TStpRebootPage::sideBarImageName() const { return manager_ ? manager_->sidebarImage() : QString(); }

bool TStpRebootPage::prepare()
{
    const bool reboot = manager_ && manager_->needReboot();
    setLastPage(true);
    if (action())
        action()->setFinishFlag(reboot);
    return true;
}

bool TStpRebootPage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    auto* layout = stpPageLayout(parent);
    TKycMessageFactory texts(manager_, manager_ ? manager_->configuration() : nullptr, QStringLiteral("@default"), 1,
                             true);

    fpHead_ = stpPageHead(parent);
    fpHead_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fpHead_->setText(texts.format(tr("One of the setup components of {product} {version} needs to have the system "
                                     "rebooted in order to complete installation. Please reboot your computer then run "
                                     "setup again."),
                                  QString()));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    rebootBox_ = new QCheckBox(parent);
    rebootBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    rebootBox_->setChecked(false);
    auto* label =
        new TKycLabel(rebootBox_, texts.format(tr("Shutdown and re-start the system now."), QString()), parent);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    row->addWidget(rebootBox_);
    row->addWidget(label);

    layout->addWidget(fpHead_);
    layout->addLayout(row);
    layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Preferred, QSizePolicy::Expanding));
    return true;
}

bool TStpRebootPage::shown()
{
    emit background(false);
    return true;
}

void TStpRebootPage::commit()
{
    if (rebootBox_ && rebootBox_->isChecked() && manager_ && manager_->needReboot()) {
        kycLog(QStringLiteral("Reboot Checkbox is set and manager wants a reboot"));
        kycRestartSystem(tr("{product} setup needs to reboot the system to complete installation."), 0);
    }
}
