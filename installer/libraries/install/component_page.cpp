#include "installer/libraries/install/component_page.h"

#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/list_view.h"
#include "installer/libraries/install/page_layout.h"
#include "installer/libraries/install/status_icons.h"
#include "installer/libraries/plugin/pixmap.h"
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_manager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

TStpComponentPage::TStpComponentPage(TKycPluginAction* action)
    : TKycPluginPage(action, QStringLiteral("StpComponentPage"),
                     tr("Please choose components for {product} {version} {variant}"), QStringLiteral("StpBrowsePage"))
{
    manager_ = stpSetupManager(this);
}

QString TStpComponentPage::title() const
{
    return kycSimplifyText(
        kycExpandSymbols(tr("Please choose components for {product} {version} {variant}"), manager_, true), 1);
}

QString TStpComponentPage::sideBarImageName() const { return manager_ ? manager_->sidebarImage() : QString(); }

void TStpComponentPage::requestNextPages()
{
    const QStringList contributed = manager_ ? manager_->allPageNames() : QStringList();
    if (!contributed.isEmpty())
        setNextPages(QStringList(contributed) << QStringLiteral("StpListPage"));
    TKycPluginPage::requestNextPages();
}

int TStpComponentPage::checkedCount() const
{
    int count = 0;
    if (!manager_)
        return 0;
    for (int i = 0; i < manager_->handlerCount(); ++i) {
        QTreeWidgetItem* item = items_.value(manager_->handlerAt(i), nullptr);
        if (item && item->checkState(0) == Qt::Checked)
            ++count;
    }
    return count;
}

bool TStpComponentPage::prepare()
{
    // Without a payload, the configuration step runs on the way here.
    if (TStpInstallAction* install = stpInstallAction(this); install && !install->payload())
        install->prepareConfiguration();
    if (action())
        action()->enableNext(false);
    if (!manager_ || manager_->groupedCount() == 0) {
        requestNextPages();
        return false;
    }
    return true;
}

bool TStpComponentPage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    auto* layout = stpPageLayout(parent);

    fpHead_ = stpPageHead(parent);
    const QString heading = tr("Please choose which components you would like Setup to install");
    fpHead_->setText(kycExpandSymbols(
        manager_ ? manager_->sectionValue(QStringLiteral("chooser"), QStringLiteral("heading"), heading) : heading,
        plugin(), true));
    layout->addWidget(fpHead_);

    handlerlist_ = new TStpListView(parent, QStringLiteral("handlerlist"));
    handlerlist_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    layout->addWidget(handlerlist_);

    methodMsg_ = new QLabel(parent);
    methodMsg_->setObjectName(QStringLiteral("methodMsg"));
    methodMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    methodMsg_->setWordWrap(true);
    const QString message = tr("Choose components from the list above.");
    methodMsg_->setText(manager_ ? manager_->sectionValue(QStringLiteral("chooser"), QStringLiteral("message"), message)
                                 : message);
    layout->addWidget(methodMsg_);

    // A click or the space key toggles a box; both end in itemChanged.
    connect(handlerlist_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { selectionChanged(item); });
    reload();
    return true;
}

void TStpComponentPage::reload()
{
    if (!manager_ || !handlerlist_)
        return;
    items_.clear();
    handlers_.clear();
    groups_.clear();
    const QSignalBlocker quiet(handlerlist_);
    handlerlist_->clear();
    // From the last handler to the first, each new row going on top, so that
    // the rows come out in handler order.
    for (int i = manager_->handlerCount() - 1; i >= 0; --i) {
        TStpHandler* handler = manager_->handlerAt(i);
        if (!handler->isVisible())
            continue;
        const bool on = handler->needsInstall();
        const int status = handler->status();
        QString group = handler->group();
        if (group.isEmpty())
            group = QStringLiteral("all");
        QTreeWidgetItem* groupItem = groups_.value(group, nullptr);
        if (!groupItem) {
            groupItem = new QTreeWidgetItem(QStringList(group));
            groupItem->setIcon(0, QIcon(kycLoadPixmap(QStringLiteral("setup_box.png"))));
            groupItem->setFlags(Qt::ItemIsEnabled);
            handlerlist_->insertTopLevelItem(0, groupItem);
            groupItem->setExpanded(true);
            groups_.insert(group, groupItem);
        }
        auto* item = new QTreeWidgetItem(QStringList(handler->displayName()));
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (!handler->isDisabled())
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        const QString image = stpStatusImageName(status);
        if (!image.isEmpty())
            item->setIcon(0, QIcon(kycLoadPixmap(image)));
        groupItem->insertChild(0, item);
        items_.insert(handler, item);
        handlers_.insert(item, handler);
    }
}

bool TStpComponentPage::showing()
{
    if (manager())
        manager()->changeButtonCaption(1, tr("Cancel"));
    emit enableBack(false);
    emit enableNext(checkedCount() != 0);
    return true;
}

bool TStpComponentPage::shown()
{
    emit background(false);
    return true;
}

void TStpComponentPage::commit()
{
    if (!manager_)
        return;
    for (int i = manager_->handlerCount() - 1; i >= 0; --i) {
        TStpHandler* handler = manager_->handlerAt(i);
        if (QTreeWidgetItem* item = items_.value(handler, nullptr))
            handler->enable(item->checkState(0) == Qt::Checked);
    }
}

void TStpComponentPage::selectionChanged(QTreeWidgetItem*) { emit enableNext(checkedCount() != 0); }
