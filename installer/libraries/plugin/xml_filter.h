#pragma once
// Attribute filters for finding XML children: every filter's attribute must
// be present, not empty and equal to the filter's value.
#include <QList>
#include <QString>
#include <QStringList>

class TKycXmlNode;

struct TKycDomFilterItem {
    QString name;
    QString value;
    bool operator==(const TKycDomFilterItem& other) const { return name == other.name && value == other.value; }
};

class TKycDomFilterList : public QList<TKycDomFilterItem> {
public:
    TKycDomFilterList() = default;
    // Parts "name=value" separated by ";"; parts that are not of that form
    // are skipped.
    explicit TKycDomFilterList(const QString& text);
    explicit TKycDomFilterList(const QStringList& parts);

    bool matches(const TKycXmlNode* node) const;
    // The shared empty list, for finds without a filter.
    static const TKycDomFilterList& none();
};
