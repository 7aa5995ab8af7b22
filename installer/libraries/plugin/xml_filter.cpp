#include "installer/libraries/plugin/xml_filter.h"

#include "installer/libraries/plugin/xml_node.h"

#include <QRegularExpression>

TKycDomFilterList::TKycDomFilterList(const QString& text)
    : TKycDomFilterList(text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
{}

TKycDomFilterList::TKycDomFilterList(const QStringList& parts)
{
    static const QRegularExpression part(QStringLiteral("^([-_\\w]+)=(.*)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (const QString& text : parts) {
        const QRegularExpressionMatch match = part.match(text);
        if (match.hasMatch())
            append({match.captured(1), match.captured(2)});
    }
}

bool TKycDomFilterList::matches(const TKycXmlNode* node) const
{
    for (const TKycDomFilterItem& item : *this) {
        const QString value = node->attribute(item.name);
        if (value.isEmpty() || value != item.value)
            return false;
    }
    return true;
}

const TKycDomFilterList& TKycDomFilterList::none()
{
    static const TKycDomFilterList empty;
    return empty;
}
