/*
 * Lists the actions of all plug-ins as tasks under category rows and keeps the description and the
 * Next button in step with the selection. Each showing rebuilds the list through a progress-driven
 * slot, which asks the manager to update priorities first and then decides from each priority
 * whether to list a task, open its category or move on without the user. Category rows belong to
 * the tree and are also cached by path, so tree and cache must be cleared together.
 */
#include "installer/libraries/wizard/home_page.h"

#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/pixmap.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/wizard/action_list_item.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_widget.h"
#include "installer/libraries/wizard/task_categories.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The first and last limits include their own value, the middle one does not: a task of priority
// 100 is listed, one of 5000 leaves its category closed, 5001 opens it, and 50000 makes the task
// imperative.
constexpr int ListedPriority = 100;
constexpr int OpenCategoryPriority = 5000;
constexpr int ImperativePriority = 50000;

void styleTextLabel(QLabel* label)
{
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
}

}  // namespace

TKycHomePage::TKycHomePage(TKycPluginWidget* pluginWidget)
    : TKycPluginPage(nullptr, QString(), tr("Welcome to the Varnholt Product Configuration Wizard")),
      pluginWidget_(pluginWidget)
{}

TKycPluginManager* TKycHomePage::manager() const { return pluginWidget_ ? pluginWidget_->manager() : nullptr; }

QString TKycHomePage::sideBarImageName() const { return manager() ? manager()->sideBarImageName() : QString(); }

bool TKycHomePage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    mainLayout_ = new QVBoxLayout(parent);
    mainLayout_->setObjectName(QStringLiteral("mainLayout"));
    mainLayout_->setContentsMargins(6, 6, 6, 6);
    mainLayout_->setSpacing(6);
    mainLabel_ = new QLabel(parent);
    mainLabel_->setObjectName(QStringLiteral("mainLabel"));
    styleTextLabel(mainLabel_);
    mainLayout_->addWidget(mainLabel_);
    lbTasks_ = new QTreeWidget(parent);
    lbTasks_->setObjectName(QStringLiteral("lbTasks"));
    lbTasks_->setColumnCount(1);
    lbTasks_->setHeaderLabels({tr("Name")});
    lbTasks_->header()->hide();
    lbTasks_->setSortingEnabled(true);
    // Ascending order puts high priorities on top, because the rows compare their priorities in
    // reverse.
    lbTasks_->sortByColumn(0, Qt::AscendingOrder);
    mainLayout_->addWidget(lbTasks_);
    taskDescription_ = new QLabel(tr("Please select a task"), parent);
    taskDescription_->setObjectName(QStringLiteral("taskDescription"));
    styleTextLabel(taskDescription_);
    mainLayout_->addWidget(taskDescription_);
    makeConnections(true);
    return true;
}

void TKycHomePage::makeConnections(bool make)
{
    if (!lbTasks_)
        return;
    // The unique connection keeps repeated calls with true from calling selectTask more than once
    // for each change.
    if (make)
        connect(lbTasks_, &QTreeWidget::currentItemChanged, this, &TKycHomePage::selectTask, Qt::UniqueConnection);
    else
        disconnect(lbTasks_, &QTreeWidget::currentItemChanged, this, &TKycHomePage::selectTask);
}

bool TKycHomePage::showing()
{
    findTasks();
    emit enableNext(selectedAction() != nullptr);
    return true;
}

void TKycHomePage::findTasks()
{
    // The slot is passed by name as text, so renaming doFindTasks or giving it parameters breaks
    // this without a compile error.
    progressBegin(SLOT(doFindTasks()));
    progressMessage(tr("Updating task list..."));
    // The range is a guess taken from the last run's count, or 10 the first time.
    progressRange(0, progressMaximum_);
}

void TKycHomePage::doFindTasks()
{
    // Clearing and filling the tree can change the current item; while disconnected, that does not
    // reach selectTask with a half-built list.
    makeConnections(false);
    TKycPluginManager* owner = manager();
    if (owner)
        owner->updatePriorities();
    lbTasks_->clear();
    // The clear above deleted the rows these pointers refer to.
    categoryItems_.clear();

    int count = 0;
    TKycPluginAction* imperative = nullptr;
    TKycActionListBoxItem* imperativeRow = nullptr;
    const QList<TKycPlugin*> plugins = owner ? owner->plugins() : QList<TKycPlugin*>();
    for (TKycPlugin* plugin : plugins) {
        for (TKycPluginAction* action : plugin->actions()) {
            ++count;
            TKycActionListBoxItem* row = nullptr;
            if (action->priority() >= ListedPriority) {
                TKycActionListBoxItem* category = categoryItem(action->category());
                row = category ? new TKycActionListBoxItem(category, action)
                               : new TKycActionListBoxItem(lbTasks_, action);
                kycLog(QStringLiteral("Task: %1 ( %2 )").arg(action->title()).arg(action->priority()));
                // Only the category directly above the task is opened, not that category's own
                // parents.
                if (category && action->priority() > OpenCategoryPriority)
                    category->setExpanded(true);
            }
            // The first imperative action in plug-in order wins, even if a later one has a higher
            // priority. Its row is never null, since 50000 is well above the limit for listing.
            if (!imperative && action->priority() >= ImperativePriority) {
                imperative = action;
                imperativeRow = row;
                kycLog(QStringLiteral("Setting imperative action: %1").arg(action->objectName()));
            }
            // With a range of 10, the eleventh action widens it to 11, so the count never passes
            // the end.
            if (count > progressMaximum_)
                progressRange(0, count);
            progressUpdate(count);
        }
    }

    showNotices();
    // Reconnected before the current item is set, so that choosing the imperative row also shows
    // its description and enables Next.
    makeConnections(true);
    if (lbTasks_->topLevelItemCount() > 0 && imperativeRow)
        lbTasks_->setCurrentItem(imperativeRow);
    mainLabel_->update();
    progressMaximum_ = count;
    progressEnd();
    if (imperative && pluginWidget_)
        pluginWidget_->next();
    emit background(false);
}

void TKycHomePage::showNotices()
{
    const QString notices = manager() ? manager()->pluginNotices() : QString();
    QFont font = mainLabel_->font();
    QPalette palette = mainLabel_->palette();
    // The label is reused at each refresh, so both branches set text, weight, margin and colours;
    // otherwise the look of an earlier notice would remain.
    if (notices.isEmpty()) {
        mainLabel_->setText(
            tr("This tool will help you configure your Varnholt software. Please select a task from "
               "the list below and click the button labeled 'Next' to begin."));
        font.setBold(false);
        mainLabel_->setMargin(0);
        palette = QPalette();
    } else {
        mainLabel_->setText(notices);
        font.setBold(true);
        palette.setColor(QPalette::Active, QPalette::WindowText, QColor(255, 0, 0));
        palette.setColor(QPalette::Active, QPalette::Window, QColor(255, 255, 255));
        mainLabel_->setMargin(6);
    }
    mainLabel_->setFont(font);
    mainLabel_->setPalette(palette);
}

// Calls itself for the parent path until the path is empty. For "Tools/Network" it makes "Tools"
// at the top level, then "Network" below it. The cache uses the full path, so equal names under
// different parents get rows of their own.
TKycActionListBoxItem* TKycHomePage::categoryItem(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    if (TKycActionListBoxItem* known = categoryItems_.value(path, nullptr))
        return known;
    QStringList parts = path.split(QLatin1Char('/'));
    const QString leaf = parts.takeLast();
    TKycActionListBoxItem* parent = categoryItem(parts.join(QLatin1Char('/')));
    auto* row = parent ? new TKycActionListBoxItem(parent, categoryTitle(path), categoryPriority(path))
                       : new TKycActionListBoxItem(lbTasks_, categoryTitle(path), categoryPriority(path));
    // A last part of "My Tools" gives my_tools.png.
    const QString icon = leaf.toLower().replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".png");
    row->setIcon(0, QIcon(kycLoadPixmap(icon)));
    categoryItems_.insert(path, row);
    return row;
}

void TKycHomePage::selectTask(QTreeWidgetItem* item)
{
    // The current item is null when nothing is selected, and the type check is what makes the cast
    // below valid.
    if (!item || item->type() != TKycActionListBoxItem::Rtti)
        return;
    // A category row passes a null action, which brings back the prompt and disables Next.
    setTask(static_cast<TKycActionListBoxItem*>(item)->action());
}

void TKycHomePage::setTask(TKycPluginAction* action)
{
    emit taskChanged(action);
    if (pluginWidget_)
        pluginWidget_->displayTaskInfo(action);
    if (action)
        taskDescription_->setText(action->description());
    else
        taskDescription_->setText(kycExpandSymbols(tr("Please select a task"), manager(), true));
    emit enableNext(action != nullptr);
}

TKycPluginAction* TKycHomePage::selectedAction() const
{
    // The list is null until build has run, so this may be called earlier and then reports no
    // selection.
    const QTreeWidgetItem* item = lbTasks_ ? lbTasks_->currentItem() : nullptr;
    if (!item || item->type() != TKycActionListBoxItem::Rtti)
        return nullptr;
    return static_cast<const TKycActionListBoxItem*>(item)->action();
}

// Counts top-level rows only: a category counts as one, however many tasks it holds.
int TKycHomePage::taskCount() const { return lbTasks_ ? lbTasks_->topLevelItemCount() : 0; }
