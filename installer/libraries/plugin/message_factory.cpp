#include "installer/libraries/plugin/message_factory.h"

#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/plugin_base.h"
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/plugin/xml_node.h"

#include <QCoreApplication>

TKycMessageFactory::TKycMessageFactory(TKycPluginBase* owner, TKycXmlNode* node, const QString& context, int flags,
                                       bool climb)
    : node_(node), owner_(owner), context_(context), flags_(flags), climb_(climb)
{}

TKycMessageFactory::TKycMessageFactory(const TKycMessageFactory& other)
    : QObject(),
      node_(other.node_),
      owner_(other.owner_),
      context_(other.context_),
      flags_(other.flags_),
      climb_(other.climb_)
{}

TKycMessageFactory& TKycMessageFactory::operator=(const TKycMessageFactory& other)
{
    node_ = other.node_;
    owner_ = other.owner_;
    context_ = other.context_;
    flags_ = other.flags_;
    climb_ = other.climb_;
    return *this;
}

QString TKycMessageFactory::message(const QString& identifier) { return format(lookup(identifier), QString()); }

QString TKycMessageFactory::lookup(const QString& identifier)
{
    if (!node_)
        return TKycXmlNode::nullNode()->localizedText(identifier, kycCurrentLocale());
    return node_->localizedText(identifier, kycCurrentLocale());
}

QString TKycMessageFactory::format(const QString& text, const QString& context)
{
    kycLog(QStringLiteral("MESSAGE: %1").arg(text));
    const QString usedContext = context.isNull() ? context_ : context;
    QString result = text;
    if (!usedContext.isEmpty())
        result = QCoreApplication::translate(usedContext.toUtf8().constData(), text.toUtf8().constData());
    result = kycExpandTokens(result, node_, owner_, climb_);
    return kycSimplifyText(result, flags_);
}

QString TKycMessageFactory::expand(const QString& text) { return format(text, QStringLiteral("")); }
