#pragma once
// Byte counts as texts such as "12 megabytes": the unit by powers of 1024,
// singular and plural texts, optional digit grouping.
#include <QObject>
#include <QStringList>

class TKycNumberFormatter : public QObject {
    Q_OBJECT
public:
    enum Flags { ShortTexts = 1, LongTexts = 2, GroupDigits = 4 };

    // Unit -1 chooses the unit by the value; 0 to 4 fix bytes to terabytes.
    explicit TKycNumberFormatter(int flags = LongTexts, int unit = -1);

    int flags() const { return flags_; }
    void setFlags(int flags);
    void setUnitTexts(const QStringList& plural, const QStringList& singular);

    QString format(double value) const;
    QString format(int value) const { return format(static_cast<double>(value)); }
    QString format(qint64 value) const { return format(static_cast<double>(value)); }
    // Null (and a log line) when the text is not a number.
    QString format(const QString& value) const;

private:
    int flags_ = 0;
    int unit_;
    QStringList pluralTexts_;
    QStringList singularTexts_;
};
