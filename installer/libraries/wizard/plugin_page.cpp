#include "installer/libraries/wizard/plugin_page.h"

#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_manager.h"

TKycPluginPage::TKycPluginPage(TKycPluginAction* action, const QString& name, const QString& title,
                               const QString& nextPages)
    : TKycPluginBase(action, name),
      action_(action),
      rawTitle_(title),
      nextPages_(nextPages.split(QLatin1Char(';'), Qt::SkipEmptyParts))
{}

QString TKycPluginPage::paramName() const
{
    return QStringLiteral("%1/%2").arg(action_ ? action_->paramName() : QString(), objectName());
}

TKycPluginManager* TKycPluginPage::manager() const { return action_ ? action_->manager() : nullptr; }

TKycPlugin* TKycPluginPage::plugin() const { return action_ ? action_->plugin() : nullptr; }

QString TKycPluginPage::title() const { return kycSimplifyText(kycExpandSymbols(rawTitle_, plugin(), true), 1); }

void TKycPluginPage::requestNextPages()
{
    if (!nextPages_.isEmpty() && action_)
        action_->addRequest(nextPages_, this);
}

QString TKycPluginPage::sideBarImageName() const
{
    if (action_ && plugin())
        return plugin()->image(imageKey_);
    return imageKey_;
}

void TKycPluginPage::dropRequests()
{
    if (action_)
        action_->dropRequestsFrom(this);
}

int TKycPluginPage::id()
{
    static int lastId = 0;
    if (id_ == 0)
        id_ = ++lastId;
    return id_;
}

bool TKycPluginPage::build(TKycFrame* parent)
{
    if (parent)
        parent->setPage(this);
    widget_ = parent;
    return true;
}

void TKycPluginPage::cancel()
{
    if (manager())
        manager()->doShutdown();
}

void TKycPluginPage::progressBegin(const char* slot)
{
    if (manager())
        manager()->progressBegin(this, slot);
}

void TKycPluginPage::progressEnd(const char* slot)
{
    if (manager())
        manager()->progressEnd(this, slot);
}

void TKycPluginPage::progressMessage(const QString& text)
{
    if (manager())
        manager()->progressMessage(text);
}

void TKycPluginPage::progressRange(int min, int max)
{
    if (manager())
        manager()->progressRange(min, max);
}

void TKycPluginPage::progressUpdate(int position)
{
    if (manager())
        manager()->progressUpdate(position);
}
