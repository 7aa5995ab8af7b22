#include "installer/libraries/wizard/plugin_action.h"

#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_page.h"
#include "installer/libraries/wizard/task_categories.h"
#include "installer/libraries/wizard/wait_cursor.h"

#include <QCoreApplication>

namespace {

// The category registry lives as long as any action does.
int liveActions = 0;

}  // namespace

TKycPluginAction::TKycPluginAction(TKycPlugin* plugin, const QString& name)
    : TKycPluginBase(plugin, name), plugin_(plugin)
{
    ++liveActions;
    setCategory(QStringLiteral("Administrative Tasks"));
}

TKycPluginAction::~TKycPluginAction()
{
    clearPendingRequests();
    qDeleteAll(usedRequests_);
    const QList<TKycPluginPage*> pages = pages_;
    pages_.clear();
    pagesByName_.clear();
    currentPage_ = nullptr;
    qDeleteAll(pages);
    if (--liveActions == 0)
        dropCategoryRegistry();
}

QString TKycPluginAction::paramName() const
{
    return QStringLiteral("%1/%2").arg(plugin_ ? plugin_->paramName() : QString(), objectName());
}

TKycPluginManager* TKycPluginAction::manager() const { return plugin_ ? plugin_->manager() : nullptr; }

void TKycPluginAction::clearPendingRequests()
{
    qDeleteAll(pendingRequests_);
    pendingRequests_.clear();
}

TKycPluginPage* TKycPluginAction::nextPage()
{
    TKycWaitCursor waiting;
    bool found = false;
    TKycPluginPage* page = nullptr;
    QList<SKycPluginPageRequest*> taken;

    if (!currentPage_) {
        if (!pages_.isEmpty() && pages_.first()->prepare()) {
            page = pages_.first();
            found = true;
        }
    } else {
        currentPage_->requestNextPages();
    }

    // A reference to a missing plugin throws; the requests taken so far go
    // as they do when no page is found.
    try {
        while (!found) {
            QStringList names;
            if (pendingRequests_.isEmpty()) {
                if (currentPage_)
                    names = currentPage_->nextPages();
                found = true;
            } else {
                SKycPluginPageRequest* request = pendingRequests_.takeFirst();
                taken.append(request);
                names = request->names;
            }
            for (const QString& name : names) {
                TKycPluginPage* candidate = plugin_ ? plugin_->findPage(name) : findPage(name);
                if (!candidate)
                    continue;
                if (candidate->prepare()) {
                    page = candidate;
                    found = true;
                    break;
                }
                kycLog(QStringLiteral("Page %1 will not show").arg(candidate->objectName()));
            }
        }
    } catch (...) {
        qDeleteAll(taken);
        throw;
    }

    if (page) {
        for (SKycPluginPageRequest* request : taken) {
            request->to = page;
            usedRequests_.append(request);
        }
    } else {
        qDeleteAll(taken);
    }

    if (page)
        kycLog(QStringLiteral("Action next page: %1").arg(page->objectName()));
    else
        kycLog(QStringLiteral("Could not find a new page"));
    return page;
}

QString TKycPluginAction::sideBarImageName() const
{
    kycLog(QStringLiteral("action sideBarImageName"));
    if (currentPage_)
        return currentPage_->sideBarImageName();
    kycLog(QStringLiteral("... returning action image: %1").arg(sideBarImage_));
    return sideBarImage_;
}

bool TKycPluginAction::hasNextPage() const
{
    if (pendingRequests_.isEmpty() && currentPage_)
        return currentPage_->hasNextPages();
    return true;
}

bool TKycPluginAction::isLastPage() const { return currentPage_ && currentPage_->isLastPage(); }

TKycPluginPage* TKycPluginAction::findPage(const QString& name)
{
    if (name.contains(QLatin1Char('.')))
        return manager() ? manager()->findPage(name) : nullptr;
    return pagesByName_.value(name, nullptr);
}

void TKycPluginAction::setCategory(const QString& path)
{
    category_ = path;
    const QString translated =
        kycExpandSymbols(QCoreApplication::translate("CategoryPaths", path.toUtf8().constData()), plugin_, true);
    setCategoryTitle(path, translated.split(QLatin1Char('/')).last());
}

bool TKycPluginAction::addPage(TKycPluginPage* page, int index)
{
    if (!page->objectName().isEmpty())
        pagesByName_.insert(page->objectName(), page);
    if (index == -1)
        pages_.append(page);
    else
        pages_.insert(index, page);
    return true;
}

void TKycPluginAction::removePage(TKycPluginPage* page)
{
    for (auto entry = pagesByName_.begin(); entry != pagesByName_.end();) {
        if (entry.value() == page)
            entry = pagesByName_.erase(entry);
        else
            ++entry;
    }
    pages_.removeAll(page);
    if (currentPage_ == page)
        currentPage_ = nullptr;
}

void TKycPluginAction::addRequest(const QStringList& names, TKycPluginPage* from)
{
    auto* request = new SKycPluginPageRequest;
    request->names = names;
    request->from = from;
    pendingRequests_.append(request);
}

void TKycPluginAction::dropRequestsFrom(TKycPluginPage* page)
{
    for (auto request = pendingRequests_.begin(); request != pendingRequests_.end();) {
        if ((*request)->from == page) {
            delete *request;
            request = pendingRequests_.erase(request);
        } else {
            ++request;
        }
    }
}

bool TKycPluginAction::restoreRequestsTo(TKycPluginPage* page)
{
    if (usedRequests_.isEmpty())
        return false;
    for (auto request = usedRequests_.begin(); request != usedRequests_.end();) {
        if ((*request)->to == page) {
            (*request)->to = nullptr;
            pendingRequests_.append(*request);
            request = usedRequests_.erase(request);
        } else {
            ++request;
        }
    }
    return true;
}

bool TKycPluginAction::initialize()
{
    clearPendingRequests();
    currentPage_ = nullptr;
    return true;
}

bool TKycPluginAction::pageChanging(TKycPluginPage* from, TKycPluginPage*& to, bool next)
{
    return plugin_ ? plugin_->pageChanging(from, to, next) : true;
}

bool TKycPluginAction::buildPage(TKycFrame* parent)
{
    TKycPluginPage* page = parent ? parent->page() : nullptr;
    return page && page->build(parent);
}

void TKycPluginAction::pageChanged(TKycPluginPage* from)
{
    currentPage_ = from;
    if (plugin_)
        plugin_->pageChanged(from);
}

void TKycPluginAction::cancel()
{
    if (currentPage_)
        currentPage_->cancel();
}

bool TKycPluginAction::relax()
{
    for (TKycPluginPage* page : pages_)
        page->relax();
    clearPendingRequests();
    currentPage_ = nullptr;
    return true;
}

void TKycPluginAction::updatePriority() { priority_ = 0; }

void TKycPluginAction::enableNext(bool enable)
{
    if (manager())
        manager()->enableNext(enable);
}

void TKycPluginAction::enableBack(bool enable)
{
    if (manager())
        manager()->enableBack(enable);
}

bool TKycPluginAction::finish() { return finishFlag_; }

bool TKycPluginAction::jump(const QString& target)
{
    const QStringList parts = target.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    TKycPluginPage* page = findPage(parts.first());
    if (!page)
        return false;
    TKycPluginManager* owner = manager();
    addRequest(parts, owner ? owner->currentPage() : nullptr);
    if (!pageChanging(currentPage_, page, true))
        return false;
    if (owner)
        owner->nextPage(page);
    return true;
}

bool TKycPluginAction::setPage(TKycPluginPage* page)
{
    if (!page || page->action() == this)
        pageChanged(page);
    return true;
}
