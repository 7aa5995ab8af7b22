#include "installer/libraries/wizard/plugin.h"

#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_manager.h"

TKycPlugin::TKycPlugin(TKycPluginManager* manager, void* context, const QString& name)
    : TKycPluginBase(manager, name), manager_(manager), context_(context)
{
    registerWithManager();
}

TKycPlugin::~TKycPlugin()
{
    unregisterFromManager();
    while (!actions_.isEmpty())
        delete actions_.takeFirst();
}

QString TKycPlugin::paramName() const { return QStringLiteral("/kypcw/%1").arg(objectName()); }

TKycPluginAction* TKycPlugin::action(const QString& name) const
{
    for (TKycPluginAction* candidate : actions_) {
        if (candidate->objectName() == name)
            return candidate;
    }
    return nullptr;
}

TKycPluginAction* TKycPlugin::actionForPath(QString& path) const
{
    QStringList parts = path.split(QLatin1Char('.'));
    TKycPluginAction* found = action(parts.first());
    if (found) {
        parts.removeFirst();
        path = parts.join(QLatin1Char('.'));
    }
    return found;
}

void TKycPlugin::addAction(TKycPluginAction* action)
{
    if (!actions_.contains(action))
        actions_.append(action);
}

void TKycPlugin::removeAction(TKycPluginAction* action) { actions_.removeAll(action); }

void TKycPlugin::selectAction(TKycPluginAction* action)
{
    if (manager_)
        manager_->actionChanged(action);
}

TKycPluginPage* TKycPlugin::findPage(const QString& reference)
{
    return manager_ ? manager_->findPage(reference) : nullptr;
}

bool TKycPlugin::registerWithManager() { return manager_ && manager_->registerPlugin(this); }

bool TKycPlugin::unregisterFromManager() { return manager_ && manager_->unregisterPlugin(this); }

bool TKycPlugin::jump(const QString& target)
{
    QStringList parts = target.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    TKycPluginAction* found = action(parts.takeFirst());
    return found && found->jump(parts.join(QLatin1Char('.')));
}

void TKycPlugin::pageChanged(TKycPluginPage* page)
{
    if (manager_)
        manager_->pageChanged(page);
}

bool TKycPlugin::pageChanging(TKycPluginPage* from, TKycPluginPage*& to, bool next)
{
    return manager_ ? manager_->pageChanging(from, to, next) : true;
}
