#include "installer/libraries/wizard/plugin_widget.h"

#include "installer/libraries/plugin/exception.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/home_page.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_page.h"

#include <QCoreApplication>
#include <QTimer>

TKycPluginWidget::TKycPluginWidget(QWidget* parent, const QString& name, TKycPluginManager* manager)
    : QStackedWidget(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    construct(manager);
}

TKycPluginWidget::TKycPluginWidget(QWidget* parent, const QString& name, Qt::WindowFlags flags,
                                   TKycPluginManager* manager)
    : QStackedWidget(parent)
{
    setObjectName(name);
    setWindowFlags(flags);
    construct(manager);
}

void TKycPluginWidget::construct(TKycPluginManager* manager)
{
    homePage_ = new TKycHomePage(this);
    TKycFrame* frame = new TKycFrame(this, homePage_);
    homePage_->build(frame);
    frames_.insert(homePage_->id(), frame);
    addWidget(frame);
    if (manager) {
        setManager(manager, true);
    } else {
        setManager(new TKycPluginManager(nullptr, QString(), 0), true);
        ownsManager_ = true;
    }
}

TKycPluginWidget::~TKycPluginWidget()
{
    leavePage(false);
    setManager(nullptr, true);
    delete homePage_;
}

int TKycPluginWidget::taskCount() const { return homePage_->taskCount(); }

void TKycPluginWidget::connectManager(bool make)
{
    TKycPluginManager* m = manager_;
    if (!make) {
        disconnect(m, nullptr, this, nullptr);
        disconnect(homePage_, &TKycHomePage::taskChanged, m, nullptr);
        return;
    }
    connect(m, &TKycPluginManager::changed, this, &TKycPluginWidget::pageChanged);
    connect(m, &TKycPluginManager::changing, this, &TKycPluginWidget::pageChanging);
    connect(homePage_, &TKycHomePage::taskChanged, m, &TKycPluginManager::selectAction);
    connect(m, &TKycPluginManager::progBegin, this, &TKycPluginWidget::progBegin);
    connect(m, &TKycPluginManager::progEnd, this, &TKycPluginWidget::progEnd);
    connect(m, &TKycPluginManager::progRange, this, &TKycPluginWidget::progRange);
    connect(m, &TKycPluginManager::progMessage, this, &TKycPluginWidget::progMessage);
    connect(m, &TKycPluginManager::progUpdate, this, &TKycPluginWidget::progUpdate);
    connect(m, &TKycPluginManager::shutdown, this, &TKycPluginWidget::shutdown);
    connect(m, &TKycPluginManager::buttonCaption, this, &TKycPluginWidget::buttonCaption);
    connect(m, &TKycPluginManager::nextEnableChange, this, &TKycPluginWidget::enableNext);
    connect(m, &TKycPluginManager::backEnableChange, this, &TKycPluginWidget::enableBack);
    connect(m, &TKycPluginManager::moveNext, this, &TKycPluginWidget::next);
    connect(m, &TKycPluginManager::moveBack, this, &TKycPluginWidget::back);
}

void TKycPluginWidget::connectPage(TKycPluginPage* page, bool make)
{
    Q_ASSERT_X(page, "TKycPluginWidget", "no page to connect");
    if (!page)
        return;
    if (!make) {
        disconnect(page, nullptr, this, nullptr);
        return;
    }
    connect(page, &TKycPluginPage::enableNext, this, &TKycPluginWidget::enableNext);
    connect(page, &TKycPluginPage::enableBack, this, &TKycPluginWidget::enableBack);
    connect(page, &TKycPluginPage::enableCancel, this, &TKycPluginWidget::enableCancel);
    connect(page, &TKycPluginPage::background, this, &TKycPluginWidget::background);
    connect(page, &TKycPluginPage::moveNext, this, &TKycPluginWidget::next);
    connect(page, &TKycPluginPage::moveBack, this, &TKycPluginWidget::back);
}

void TKycPluginWidget::setManager(TKycPluginManager* manager, bool find)
{
    if (manager == manager_)
        return;
    if (manager_) {
        connectManager(false);
        if (ownsManager_)
            delete manager_;
    }
    manager_ = manager;
    if (!manager_)
        return;
    connectManager(true);
    ownsManager_ = false;
    if (find)
        manager_->loadPlugins();
}

template <typename Step>
void TKycPluginWidget::guarded(Step step)
{
    try {
        step();
    } catch (const TKycException& fault) {
        const QString text = QString::fromUtf8(fault.message());
        kycLogError(text);
        emit progMessage(text);
        refreshButtons();
    }
}

TKycFrame* TKycPluginWidget::ensureFrame(TKycPluginPage* page)
{
    Q_ASSERT_X(page, "TKycPluginWidget", "no page for a frame");
    if (TKycFrame* known = frames_.value(page->id(), nullptr))
        return known;
    auto* frame = new TKycFrame(this, page);
    if (manager_ && manager_->currentAction())
        manager_->currentAction()->buildPage(frame);
    frames_.insert(page->id(), frame);
    addWidget(frame);
    return frame;
}

void TKycPluginWidget::leavePage(bool commit)
{
    auto* frame = qobject_cast<TKycFrame*>(currentWidget());
    TKycPluginPage* page = frame ? frame->page() : nullptr;
    if (!page)
        return;
    page->hiding();
    connectPage(page, false);
    if (commit)
        page->commit();
}

void TKycPluginWidget::showPage(TKycPluginPage* page, bool noRaise)
{
    if (!page)
        page = homePage_;
    TKycFrame* frame = ensureFrame(page);
    connectPage(page, true);
    page->showing();
    emit titleChange(page->title());
    emit imageChange(page->sideBarImageName());
    if (!noRaise) {
        setCurrentWidget(frame);
        frame->setFocus();
    }
    page->shown();
}

void TKycPluginWidget::refreshButtons()
{
    emit enableBack(manager_ && manager_->currentPage() != nullptr);
    if (manager_ && manager_->onLastPage()) {
        if (!lastPageSeen_) {
            emit enableNext(true);
            lastPageSeen_ = true;
        }
    } else {
        lastPageSeen_ = false;
    }
}

void TKycPluginWidget::pageChanged(TKycPluginPage* page)
{
    refreshButtons();
    showPage(page, false);
}

void TKycPluginWidget::pageChanging(TKycPluginPage*, TKycPluginPage*&, bool, bool& cancel) { cancel = false; }

void TKycPluginWidget::next()
{
    if (!manager_)
        return;
    if (manager_->onLastPage()) {
        TKycPluginAction* action = manager_->currentAction();
        leavePage(true);
        const bool finished = action && action->finish();
        manager_->reset();
        if (finished) {
            QTimer::singleShot(0, this, &TKycPluginWidget::shutdown);
            return;
        }
        showPage(homePage_, false);
        returnedHome_ = true;
        refreshButtons();
        return;
    }
    leavePage(true);
    guarded([this] { manager_->nextPage(); });
}

void TKycPluginWidget::back()
{
    if (!manager_)
        return;
    leavePage(false);
    guarded([this] { manager_->previousPage(); });
}

void TKycPluginWidget::cancel()
{
    if (manager_)
        manager_->cancel();
}

void TKycPluginWidget::showHomePage()
{
    leavePage(false);
    showPage(homePage_, false);
}

void TKycPluginWidget::findTasks()
{
    homePage_->findTasks();
    if (returnedHome_) {
        setCurrentWidget(frames_.value(homePage_->id()));
        returnedHome_ = false;
    }
}

void TKycPluginWidget::clearStack()
{
    TKycFrame* home = frames_.value(homePage_->id());
    setCurrentWidget(home);
    for (auto frame = frames_.begin(); frame != frames_.end();) {
        if (frame.value() == home) {
            ++frame;
            continue;
        }
        removeWidget(frame.value());
        delete frame.value();
        frame = frames_.erase(frame);
    }
}

void TKycPluginWidget::changeTask(TKycPluginAction* action)
{
    if (manager_)
        manager_->selectAction(action);
    emit enableNext(action != nullptr);
    homePage_->setTask(action);
    displayTaskInfo(action);
}

void TKycPluginWidget::displayTaskInfo(TKycPluginAction* action)
{
    const QString title = action ? action->welcomeTitle() : QString();
    if (title.isEmpty()) {
        emit titleChange(
            QCoreApplication::translate("TKycPluginWidget", "Welcome to the Product Configuration Wizard"));
        emit imageChange(QString());
    } else {
        emit titleChange(title);
        emit imageChange(action->sideBarImageName());
    }
}
