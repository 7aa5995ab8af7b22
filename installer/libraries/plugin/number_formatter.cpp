#include "installer/libraries/plugin/number_formatter.h"

#include "installer/libraries/plugin/log.h"

#include <QCoreApplication>

#include <cmath>

namespace {

const QStringList& longPlural()
{
    static const QStringList texts = {QStringLiteral("%1 bytes"), QStringLiteral("%1 kilobytes"),
                                      QStringLiteral("%1 megabytes"), QStringLiteral("%1 gigabytes"),
                                      QStringLiteral("%1 terabytes")};
    return texts;
}

const QStringList& longSingular()
{
    static const QStringList texts = {QStringLiteral("%1 byte"), QStringLiteral("%1 kilobyte"),
                                      QStringLiteral("%1 megabyte"), QStringLiteral("%1 gigabyte"),
                                      QStringLiteral("%1 terabyte")};
    return texts;
}

const QStringList& shortTexts()
{
    static const QStringList texts = {QStringLiteral("%1B"), QStringLiteral("%1KB"), QStringLiteral("%1MB"),
                                      QStringLiteral("%1GB"), QStringLiteral("%1TB")};
    return texts;
}

}  // namespace

TKycNumberFormatter::TKycNumberFormatter(int flags, int unit) : unit_(unit) { setFlags(flags); }

void TKycNumberFormatter::setFlags(int flags)
{
    flags_ = flags;
    if (flags & ShortTexts) {
        pluralTexts_ = shortTexts();
        singularTexts_.clear();
    } else if (flags & LongTexts) {
        pluralTexts_ = longPlural();
        singularTexts_ = longSingular();
    }
}

void TKycNumberFormatter::setUnitTexts(const QStringList& plural, const QStringList& singular)
{
    pluralTexts_ = plural;
    singularTexts_ = singular;
    if (plural == longPlural())
        flags_ = LongTexts | (flags_ & GroupDigits);
    else if (plural == shortTexts())
        flags_ = ShortTexts | (flags_ & GroupDigits);
}

QString TKycNumberFormatter::format(double value) const
{
    int unit = 0;
    if (unit_ < 0) {
        for (int k = 4; k >= 1; --k) {
            const double power = std::pow(1024.0, k);
            if (power < value) {
                unit = k;
                value /= power;
                break;
            }
        }
    } else {
        unit = qMin(unit_, 4);
        value /= std::pow(1024.0, unit);
    }
    const qint64 whole = static_cast<qint64>(value);
    QString number = QString::number(whole);
    if ((flags_ & GroupDigits) && number.size() > 3) {
        const QString separator = QCoreApplication::translate("TKycNumberFormatter", "Thousands Separator", ",");
        const int digitsStart = number.startsWith(QLatin1Char('-')) ? 1 : 0;
        for (int at = number.size() - 3; at > digitsStart; at -= 3)
            number.insert(at, separator);
    }
    const QStringList& texts = (whole > 1 || singularTexts_.isEmpty()) ? pluralTexts_ : singularTexts_;
    return texts.value(unit, QStringLiteral("%1")).arg(number);
}

QString TKycNumberFormatter::format(const QString& value) const
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) {
        kycLog(QStringLiteral("Cannot format %1 as a number").arg(value));
        return QString();
    }
    return format(number);
}
