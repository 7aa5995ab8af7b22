#include "installer/libraries/install/list_page.h"

#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/list_view.h"
#include "installer/libraries/install/page_layout.h"
#include "installer/libraries/install/statistics_file.h"
#include "installer/libraries/install/status_icons.h"
#include "installer/libraries/payload/payload.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/path_utils.h"
#include "installer/libraries/plugin/pixmap.h"
#include "installer/libraries/plugin/resource_monitor.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

void stpRemoveEmptyFolders(const QString& directory, const QString& boundary)
{
    const QString stop = QDir::cleanPath(boundary);
    QString current = QDir::cleanPath(directory);
    while (!current.isEmpty() && current != stop && !QDir(current).isRoot()) {
        const QFileInfo info(current);
        if (info.isSymLink() || !info.isDir() || !kycIsDirectoryEmpty(current))
            break;
        const QString parent = info.absolutePath();
        if (!QDir(parent).rmdir(info.fileName()))
            break;
        current = parent;
    }
}

TStpListPage::TStpListPage(TKycPluginAction* action)
    : TKycPluginPage(action, QStringLiteral("StpListPage"), tr("Installing {product} {version} {variant}"),
                     QStringLiteral("StpRebootPage"))
{
    manager_ = stpSetupManager(this);
}

QString TStpListPage::title() const
{
    return kycExpandTokens(tr("Installing {product} {version} {variant}"),
                           manager_ ? manager_->configuration() : nullptr, manager_, true);
}

QString TStpListPage::sideBarImageName() const { return manager_ ? manager_->sidebarImage() : QString(); }

QString TStpListPage::headText() const { return fpHead_ ? fpHead_->text() : QString(); }
QString TStpListPage::messageText() const { return methodMsg_ ? methodMsg_->text() : QString(); }

bool TStpListPage::prepare()
{
    if (manager_) {
        TStpInstallAction* install = stpInstallAction(this);
        const QString root =
            install && install->payload() ? install->extractionPath() : kycGlobalValue(QStringLiteral("tmp_path"));
        // Without a payload the description's own folder stays the root.
        if (install && install->payload())
            manager_->setRootPath(root);
    }
    return true;
}

bool TStpListPage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    auto* layout = stpPageLayout(parent);
    TKycXmlNode* configuration = manager_ ? manager_->configuration() : nullptr;

    fpHead_ = stpPageHead(parent);
    fpHead_->setText(
        kycExpandTokens(tr("{product} Setup is preparing to install the following software. Please wait..."),
                        configuration, plugin(), true));
    layout->addWidget(fpHead_);

    handlerlist_ = new TStpListView(parent, QStringLiteral("handlerlist"));
    handlerlist_->setFrameShape(QFrame::NoFrame);
    QPalette palette = handlerlist_->palette();
    for (QPalette::ColorGroup group : {QPalette::Inactive, QPalette::Active, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(QPalette::Active, QPalette::Window));
    handlerlist_->setPalette(palette);
    handlerlist_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    handlerlist_->setEnabled(false);
    layout->addWidget(handlerlist_);

    methodMsg_ = new QLabel(tr("Preparing to install..."), parent);
    methodMsg_->setObjectName(QStringLiteral("methodMsg"));
    methodMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    methodMsg_->setWordWrap(true);
    layout->addWidget(methodMsg_);
    reload();
    return true;
}

void TStpListPage::reload()
{
    if (!manager_ || !handlerlist_)
        return;
    handlerlist_->clear();
    items_.clear();
    for (int i = manager_->handlerCount() - 1; i >= 0; --i) {
        TStpHandler* handler = manager_->handlerAt(i);
        const int style = handler->style();
        if (!handler->isEnabled() || style == TStpHandler::StyleQuiet || style == TStpHandler::StyleSilent)
            continue;
        auto* item = new QTreeWidgetItem(QStringList(handler->displayName()));
        item->setIcon(0, QIcon(kycLoadPixmap(stpStatusImageName(6))));
        handlerlist_->insertTopLevelItem(0, item);
        items_.insert(handler, item);
    }
}

bool TStpListPage::showing()
{
    emit enableNext(false);
    emit enableBack(false);
    emit enableCancel(false);
    if (manager())
        manager()->changeButtonCaption(1, tr("Cancel"));
    // The handlers chosen on the component page are known only now.
    reload();
    start();
    return true;
}

bool TStpListPage::shown()
{
    emit background(false);
    return true;
}

void TStpListPage::start()
{
    messages_.clear();
    if (methodMsg_)
        methodMsg_->clear();
    progressBegin(SLOT(startImpl()));
}

void TStpListPage::progUpdate(int position, int max)
{
    progressRange(0, max);
    progressUpdate(position);
    if (TStpInstallAction* install = stpInstallAction(this))
        install->freeSpaceMonitors()->tickAll();
}

void TStpListPage::progMessage(const QString& message)
{
    if (methodMsg_) {
        methodMsg_->setText(message);
        methodMsg_->repaint();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 3000);
}

void TStpListPage::stateChange(STP::eStatus state, TStpHandler* handler)
{
    if (state == STP::Failed)
        failed_ = true;
    if (QTreeWidgetItem* item = items_.value(handler, nullptr)) {
        const QString image = stpStatusImageName(state);
        item->setIcon(0, image.isEmpty() ? QIcon() : QIcon(kycLoadPixmap(image)));
        handlerlist_->setCurrentItem(item);
    }
}

void TStpListPage::cancel()
{
    if (manager_)
        manager_->cancel();
}

void TStpListPage::exceptionMessage(STP::eMessageType type, TStpHandler* handler)
{
    const QString text = handler ? handler->exceptionText() : QString();
    messages_ << text;
    if (methodMsg_)
        methodMsg_->setText(messages_.join(QLatin1Char('\n')));
    kycLog(QStringLiteral("!!!! ExceptionMessage(%1):%2").arg(static_cast<int>(type)).arg(text));
    if (type == STP::Error || type == STP::Fatal)
        failed_ = true;
}

void TStpListPage::removeExtractedFiles()
{
    TStpInstallAction* install = stpInstallAction(this);
    TPayload* payload = install ? install->payload() : nullptr;
    if (!payload)
        return;
    if (install->intValue(QStringLiteral("tmp_remove_files")) != 0) {
        kycLog(QStringLiteral("Not removing temp files."));
        return;
    }
    kycLog(QStringLiteral("Removing temp files."));
    payload->removeUnpacked(TStr(), TStr());
    const QString exist = kycGlobalValue(QStringLiteral("tmp_path_exist"));
    const QString added = install->extractionPath();
    kycLog(QStringLiteral("Extraction path: existing path - %1, added path - %2").arg(exist, added));
    stpRemoveEmptyFolders(added, exist);
}

void TStpListPage::startImpl()
{
    TStpInstallAction* install = stpInstallAction(this);
    TKycFreeDiskSpaceMonitorCollection* monitors = install ? install->freeSpaceMonitors() : nullptr;
    if (monitors)
        monitors->startAll();
    failed_ = false;
    progressMessage(QStringLiteral("starting..."));
    progUpdate(10, 100);

    int result = 0;
    if (manager_) {
        const QMetaObject::Connection links[] = {
            connect(manager_, &TStpManager::progressUpdate, this, &TStpListPage::progUpdate),
            connect(manager_, &TStpManager::progressMessage, this, &TStpListPage::progMessage),
            connect(manager_, &TStpManager::sigBackground, this, &TStpListPage::background),
            connect(manager_, &TStpManager::stateChange, this, &TStpListPage::stateChange),
            connect(manager_, &TStpManager::exceptionMessage, this, &TStpListPage::exceptionMessage),
            connect(manager_, &TStpManager::enableCancel, this, &TStpListPage::enableCancel),
        };
        progressMessage(tr("Installing..."));
        result = manager_->start();
        for (const QMetaObject::Connection& link : links)
            disconnect(link);
    }
    if (result == 0)
        failed_ = true;
    progressEnd();
    // The page stays to show what went wrong; the run ends with a failure.
    if (failed_)
        kycReportFailure(messages_.isEmpty() ? tr("Setup could not install the software.")
                                             : messages_.join(QLatin1Char('\n')));

    const bool reboot = manager_ && manager_->needReboot();
    if (action())
        action()->setFinishFlag(!reboot);
    if (manager())
        manager()->changeButtonCaption(3, reboot ? tr("Next >") : tr("Done"));
    TKycXmlNode* configuration = manager_ ? manager_->configuration() : nullptr;
    if (fpHead_)
        fpHead_->setText(kycExpandTokens(result == 2
                                             ? tr("{product} is up to date.")
                                             : tr("{product} Setup has finished installing the following software."),
                                         configuration, manager_, true));
    setLastPage(!reboot);
    removeExtractedFiles();

    const bool stay =
        failed_ || (manager_ && manager_->value(QStringLiteral("display_status")).toLower() == QLatin1String("always"));
    if (monitors) {
        monitors->stopAll();
        monitors->tickAll();
        const QString stats = kycGlobalValue(QStringLiteral("stats"));
        if (!stats.isNull())
            stpWriteStatistics(stats, *monitors, action());
    }
    if (stay) {
        emit enableNext(true);
        emit enableBack(false);
        emit enableCancel(false);
        emit background(false);
    } else {
        emit moveNext();
    }
}
