/*
 * Splits dotted version texts into three numbers and orders two of them, major first, then minor,
 * then point. Both sides are parsed before anything is compared, so an invalid text on either side
 * gives one log line and -100 instead of an order.
 */
#include "installer/libraries/msi/stp_versions.h"

#include "installer/libraries/plugin/log.h"

#include <QStringList>

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

bool stpParseVersion(const QString& text, int& major, int& minor, int& point)
{
    // Empty pieces are dropped, so "..3...7" reads as 3.7.0.
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    point = pieces.size() > 2 ? pieces[2].toInt() : 0;
    minor = pieces.size() > 1 ? pieces[1].toInt() : 0;
    bool valid = false;
    major = pieces.isEmpty() ? 0 : pieces[0].toInt(&valid);
    return valid;
}

int CompareVersions(const QString& installed, const QString& candidate, bool ignorePoint, bool ignoreMinor)
{
    int major[2], minor[2], point[2];
    if (!stpParseVersion(installed, major[0], minor[0], point[0]) ||
        !stpParseVersion(candidate, major[1], minor[1], point[1])) {
        kycLog(
            QStringLiteral("CompareVersions: at least one invalid version string (%1,%2)").arg(installed, candidate));
        return -100;
    }
    if (major[0] != major[1])
        return sign(major[0] - major[1]);
    // With ignoreMinor, 3.1.5 against 3.2.6 compares 5 with 6 and answers -1.
    if (minor[0] == minor[1] || ignoreMinor)
        return point[0] == point[1] || ignorePoint ? 0 : sign(point[0] - point[1]);
    return sign(minor[0] - minor[1]);
}
