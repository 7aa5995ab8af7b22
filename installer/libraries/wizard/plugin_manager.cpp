#include "installer/libraries/wizard/plugin_manager.h"

#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/plugin/exception.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_library.h"
#include "installer/libraries/wizard/plugin_page.h"
#include "installer/libraries/wizard/task_categories.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTimer>

TKycPluginManager::TKycPluginManager(QObject* parent, const QString& name, int option)
    : TKycPluginBase(parent, name),
      option_(option),
      hideDefaults_(kycGlobalIntValue(QStringLiteral("UseDefaults")) != 0),
      parameters_(QCoreApplication::arguments().mid(1))
{
    kycLogInstance().open(kycGlobalValue(QStringLiteral("log")));
    kycSetGlobalString(QStringLiteral("LanguageCode"), kycCurrentLocale(), true);
    setCategoryPriority(QStringLiteral("Administrative Tasks"), 0);
}

TKycPluginManager::~TKycPluginManager()
{
    while (!plugins_.isEmpty()) {
        TKycPlugin* registered = plugins_.takeLast();
        pluginsByName_.remove(registered->objectName());
        delete registered;
    }
    // Refused plug-ins are children too; their code may live in a driver.
    qDeleteAll(findChildren<TKycPlugin*>(QString(), Qt::FindDirectChildrenOnly));
    // The plug-ins are gone, so the code of their drivers may go too.
    qDeleteAll(libraries_);
    libraries_.clear();
}

QString TKycPluginManager::paramName() const { return QStringLiteral("/%1").arg(objectName()); }

QString TKycPluginManager::pluginNotices() const
{
    QStringList notices;
    for (TKycPlugin* each : plugins_) {
        const QString notice = each->notice();
        if (!notice.isEmpty())
            notices << notice;
    }
    return notices.isEmpty() ? QString() : notices.join(QLatin1Char(' '));
}

TKycPlugin* TKycPluginManager::plugin(const QString& name) const
{
    for (TKycPlugin* each : plugins_) {
        if (each->objectName() == name)
            return each;
    }
    return nullptr;
}

int TKycPluginManager::collectPluginPaths()
{
    // Plug-ins run with the installer's rights, so they come from its own
    // folder only: never from the working directory, the library path or a
    // folder named in the user's settings.
    pluginPaths_ = QStringList{appPath()};
    return pluginPaths_.size();
}

void TKycPluginManager::scanPluginFolders(const QStringList& folders, QStringList& names)
{
    static const QRegularExpression pattern(QStringLiteral("^(,*)pcw_(.+)\\.(so|xml)$"));
    for (const QString& path : folders) {
        kycLog(QStringLiteral("buildPluginList: Looking for plugins in %1").arg(path));
        const QDir folder(path);
        const QFileInfoList files =
            folder.entryInfoList({QStringLiteral("pcw_*.so"), QStringLiteral("pcw_*.xml")},
                                 QDir::Files | QDir::NoSymLinks | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        if (files.isEmpty())
            continue;
        kycLog(QStringLiteral("buildPluginList: directory is not empty"));
        for (const QFileInfo& file : files) {
            kycLog(QStringLiteral("buildPluginList: considering %1").arg(file.absoluteFilePath()));
            const QRegularExpressionMatch match = pattern.match(file.fileName());
            if (match.hasMatch() && !names.contains(match.captured(2)))
                names << match.captured(2) << file.absoluteFilePath();
        }
    }
}

int TKycPluginManager::buildPluginList(QStringList& names)
{
    QStringList plain;
    for (int i = 0; i < parameters_.count(); ++i) {
        if (!plain.contains(parameters_.argument(i)))
            plain << parameters_.argument(i);
    }
    if (!plain.isEmpty()) {
        names = plain;
        return names.size();
    }
    if (!names.isEmpty())
        return names.size();
    scanPluginFolders(pluginPaths_, names);
    return names.size();
}

void TKycPluginManager::loadPlugins()
{
    collectPluginPaths();
    QStringList names;
    buildPluginList(names);
    kycLog(QStringLiteral("PluginPaths: %1").arg(pluginPaths_.join(QLatin1Char(':'))));
    kycLog(QStringLiteral("Plugins:     %1").arg(names.join(QLatin1Char(' '))));
    for (const QString& name : names) {
        kycLog(QStringLiteral("-------------------------- Library: %1").arg(name));
        auto* library = new TKycPluginLibrary(name, appPath());
        if (!library->load()) {
            library->unload();
            qWarning("Failed to load %s from %s", qPrintable(name), qPrintable(pluginPaths_.join(QLatin1Char(':'))));
            delete library;
            continue;
        }
        const int before = pluginCount();
        if (!libraries_.contains(library->key())) {
            for (const QString& catalogue : library->catalogues())
                loadTranslation(catalogue);
            if (library->initialize(this))
                kycLog(QStringLiteral("registering: %1").arg(library->key()));
        }
        if (pluginCount() > before) {
            delete libraries_.value(library->key(), nullptr);
            libraries_.insert(library->key(), library);
        } else {
            delete library;
        }
    }
}

bool TKycPluginManager::registerPlugin(TKycPlugin* plugin)
{
    if (plugins_.contains(plugin) || pluginsByName_.contains(plugin->objectName()))
        return false;
    plugins_.append(plugin);
    pluginsByName_.insert(plugin->objectName(), plugin);
    return true;
}

bool TKycPluginManager::unregisterPlugin(TKycPlugin* plugin)
{
    if (!plugins_.contains(plugin))
        return false;
    if (pluginsByName_.value(plugin->objectName(), nullptr) == plugin)
        pluginsByName_.remove(plugin->objectName());
    plugins_.removeAll(plugin);
    if (currentAction_ && currentAction_->plugin() == plugin) {
        currentAction_ = nullptr;
        history_.clear();
    }
    return true;
}

TKycPluginPage* TKycPluginManager::currentPage() const
{
    return currentAction_ ? currentAction_->currentPage() : nullptr;
}

bool TKycPluginManager::onLastPage() const { return currentAction_ && currentAction_->isLastPage(); }

TKycPluginPage* TKycPluginManager::findPage(const QString& reference)
{
    QStringList parts = reference.split(QLatin1Char('.'));
    TKycPluginAction* action = currentAction_;
    TKycPlugin* owner = action ? action->plugin() : nullptr;
    if (parts.size() >= 3) {
        owner = pluginsByName_.value(parts.first(), nullptr);
        if (!owner)
            throw TKycException(
                QStringLiteral("Could not find plugin %1 in findPage").arg(reference).toUtf8().constData());
        parts.removeFirst();
    }
    if (parts.size() == 2) {
        action = owner ? owner->action(parts.first()) : nullptr;
        if (!action)
            throw TKycException(
                QStringLiteral("Could not find action %1 in findPage").arg(reference).toUtf8().constData());
        parts.removeFirst();
    }
    return action ? action->findPage(parts.join(QLatin1Char('.'))) : nullptr;
}

QString TKycPluginManager::sideBarImageName() const
{
    kycLog(QStringLiteral("manager sideBarImageName %1")
               .arg(currentAction_ ? QStringLiteral("ACTION") : QStringLiteral("NO ACTION")));
    return currentAction_ ? currentAction_->sideBarImageName() : QString();
}

QString TKycPluginManager::appPath() const { return kycAppPath(); }

int TKycPluginManager::setOption(int option)
{
    const int former = option_;
    option_ = option;
    return former;
}

void TKycPluginManager::cancel()
{
    if (currentAction_)
        currentAction_->cancel();
}

bool TKycPluginManager::nextPage() { return nextPage(nullptr); }

bool TKycPluginManager::nextPage(TKycPluginPage* page)
{
    if (!currentAction_)
        return true;
    if (!page)
        page = currentAction_->nextPage();
    if (!page)
        return true;
    TKycPluginPage* current = currentAction_->currentPage();
    if (!current || !current->isImplicit())
        history_.append(current);
    const bool ok = currentAction_->pageChanging(current, page, true);
    if (page && page->action() && page->action() != currentAction_) {
        currentAction_ = page->action();
        emit changeAction(currentAction_);
    }
    if (ok && page) {
        kycLog(QStringLiteral("next page: %1").arg(page->objectName()));
        currentAction_->setPage(page);
    }
    return ok;
}

bool TKycPluginManager::previousPage()
{
    TKycPluginPage* current = currentPage();
    if (!current)
        return false;
    currentAction_->restoreRequestsTo(current);
    if (history_.isEmpty())
        return false;
    TKycPluginPage* previous = history_.takeLast();
    const bool ok = currentAction_->pageChanging(current, previous, false);
    if (previous && previous->action() && previous->action() != currentAction_)
        currentAction_ = previous->action();
    if (ok || previous) {
        currentAction_->setPage(previous);
        if (previous)
            previous->dropRequests();
    }
    return ok;
}

void TKycPluginManager::reset()
{
    if (currentAction_)
        currentAction_->relax();
    history_.clear();
}

void TKycPluginManager::updatePriorities()
{
    const QString caption = QCoreApplication::translate("TKycPluginManager", "Finding tasks...");
    int total = 0;
    for (TKycPlugin* each : plugins_)
        total += each->actions().size();
    emit progress(0, total, caption);
    int done = 0;
    for (TKycPlugin* each : plugins_) {
        for (TKycPluginAction* action : each->actions()) {
            action->updatePriority();
            emit progress(++done, total, caption);
        }
    }
}

bool TKycPluginManager::selectAction(TKycPluginAction* action)
{
    if (currentAction_)
        currentAction_->relax();
    currentAction_ = action;
    return action ? action->initialize() : true;
}

void TKycPluginManager::setHideDefaults(bool hide)
{
    hideDefaults_ = hide;
    kycSetGlobalInt(QStringLiteral("UseDefaults"), hide ? 1 : 0, true);
    emit hideDefaultChange(hide);
}

bool TKycPluginManager::jump(const QString& target)
{
    QStringList parts = target.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    TKycPlugin* found = plugin(parts.takeFirst());
    return found && found->jump(parts.join(QLatin1Char('.')));
}

void TKycPluginManager::pageChanged(TKycPluginPage* page)
{
    if (page && page->action() != currentAction_)
        actionChanged(page->action());
    emit changed(page);
}

bool TKycPluginManager::pageChanging(TKycPluginPage* from, TKycPluginPage*& to, bool next)
{
    bool cancelled = false;
    emit changing(from, to, next, cancelled);
    return !cancelled;
}

void TKycPluginManager::actionChanged(TKycPluginAction* action) { selectAction(action); }

void TKycPluginManager::scheduleSlot(QObject* target, const char* slot)
{
    if (target && slot)
        QTimer::singleShot(1, target, slot);
}

void TKycPluginManager::progressBegin(QObject* target, const char* slot)
{
    emit progBegin();
    scheduleSlot(target, slot);
}

void TKycPluginManager::progressEnd(QObject* target, const char* slot)
{
    emit progEnd();
    scheduleSlot(target, slot);
}

void TKycPluginManager::progressMessage(const QString& text) { emit progMessage(text); }
void TKycPluginManager::progressRange(int min, int max) { emit progRange(min, max); }
void TKycPluginManager::progressUpdate(int position) { emit progUpdate(position); }
void TKycPluginManager::enableNext(bool enable) { emit nextEnableChange(enable); }
void TKycPluginManager::enableBack(bool enable) { emit backEnableChange(enable); }
void TKycPluginManager::doShutdown() { emit shutdown(); }
void TKycPluginManager::changeButtonCaption(int button, const QString& caption) { emit buttonCaption(button, caption); }

void TKycPluginManager::loadTranslation(const QString& moduleName)
{
    if (translations_.contains(moduleName))
        return;
    const QString locale = kycCurrentLocale();
    kycLoadTranslation(locale, moduleName, appPath());
    translations_.insert(moduleName, locale);
}
