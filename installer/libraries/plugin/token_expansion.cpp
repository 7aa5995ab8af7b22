#include "installer/libraries/plugin/token_expansion.h"

#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/plugin_base.h"
#include "installer/libraries/plugin/xml_node.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

QString kycSymbolValue(const QString& name, QObject* object, bool climb)
{
    if (!object)
        return kycGlobalValue(name);
    QString value;
    if (auto* base = qobject_cast<TKycPluginBase*>(object))
        value = base->value(name);
    if (!climb)
        return value;
    for (QObject* up = object->parent(); value.isEmpty() && up; up = up->parent())
        if (auto* base = qobject_cast<TKycPluginBase*>(up))
            value = base->value(name);
    if (value.isEmpty())
        value = kycGlobalValue(name);
    return value;
}

QString kycNodeValue(const QString& name, TKycXmlNode* node, bool climb)
{
    const QString locale = kycCurrentLocale();
    kycLog(QStringLiteral("looking for substitution: %1 (in locale %2)").arg(name, locale));
    QString value;
    for (TKycXmlNode* at = node; at && at->isNotNull(); at = at->parent()) {
        value = at->localizedText(name, locale);
        if (value.isEmpty())
            value = at->attribute(name);
        if (!value.isEmpty() || !climb)
            break;
    }
    kycLog(QStringLiteral(" --- Found: %1").arg(value));
    return value;
}

// Replaces tokens in order; an inserted value is scanned again from where it
// starts. The ends of the inserted values that the scan is still inside are
// kept, so the depth of a token is the number of values around it.
QString kycExpandBraces(const QString& text, const QRegularExpression& token,
                        const std::function<QString(const QString&)>& valueOf)
{
    QString out = text;
    std::vector<int> openEnds;
    int position = 0;
    for (;;) {
        const QRegularExpressionMatch match = token.match(out, position);
        if (!match.hasMatch())
            break;
        const int start = match.capturedStart();
        const int length = match.capturedLength();
        while (!openEnds.empty() && openEnds.back() <= start)
            openEnds.pop_back();
        const QString value = valueOf(match.captured(1));
        if (value.isNull()) {
            position = start + length;
            continue;
        }
        if (static_cast<int>(openEnds.size()) >= kMaxTokenNesting) {
            kycLogError(QStringLiteral("token nesting too deep, left unexpanded: %1").arg(match.captured(0)));
            position = start + length;
            continue;
        }
        out.replace(start, length, value);
        const int shift = value.size() - length;
        for (int& end : openEnds)
            end = qMax(end, start + length) + shift;
        openEnds.push_back(start + value.size());
        position = start;
    }
    return out;
}

QString kycExpandSymbols(const QString& text, QObject* object, bool climb)
{
    static const QRegularExpression token(QStringLiteral("\\{([-_a-zA-Z]+)\\}"));
    return kycExpandBraces(text, token, [&](const QString& name) { return kycSymbolValue(name, object, climb); });
}

QString kycExpandTokens(const QString& text, TKycXmlNode* node, QObject* object, bool climb)
{
    static const QRegularExpression token(QStringLiteral("\\{([-_=.()a-zA-Z]+)\\}"));
    return kycExpandBraces(text, token, [&](const QString& name) {
        QString value;
        if (node && node->isNotNull())
            value = kycNodeValue(name, node, climb);
        if (value.isEmpty() && object)
            value = kycSymbolValue(name, object, climb);
        return value;
    });
}

QString kycNodeText(const QString& path, TKycXmlNode* node, QObject* object)
{
    if (!node || node->isNull())
        return QString();
    TKycXmlNode* child = node->select(path);
    if (child->isNull())
        return QString();
    return kycExpandTokens(child->text(), child->parent(), object, true);
}
