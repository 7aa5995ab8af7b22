#include "installer/libraries/install/statistics_file.h"

#include "installer/libraries/plugin/resource_monitor.h"
#include "installer/libraries/plugin/token_expansion.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

const char* const kHeader[] = {
    "# This file contains disk file usage statistics for {product} {version} {variant}",
    "# to generate this file, available free space was tracked on all mounted",
    "# filesystems. If the software was installed to the System drive or a",
    "# filesystem where temporary files are stored, the results might not ",
    "# accurately reflect the amount of space needed to install this software",
    "#",
    "# the columns in the following output are as follows:",
    "# 1) filesystem path",
    "# 2) first sample time",
    "# 3) first sample value",
    "# 4) last sample time",
    "# 5) last sample value",
    "# 6) lowest sample value ",
    "# 7) number of samples ",
    "#---------------------------------------",
};

QString wholeNumber(double value) { return QString::number(static_cast<qint64>(value)); }

}  // namespace

bool stpWriteStatistics(const QString& path, const TKycFreeDiskSpaceMonitorCollection& monitors, QObject* context)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    for (const char* line : kHeader)
        out << kycExpandSymbols(QCoreApplication::translate("TStpListPage", line), context, true) << '\n';
    out << '\n';
    const QString timeFormat = QStringLiteral("yyyy-MM-dd-hh-mm-ss");
    for (const TKycFreeDiskSpaceMonitor* monitor : monitors.monitors()) {
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(monitor->path(), monitor->firstTime().toString(timeFormat), wholeNumber(monitor->firstValue()),
                        monitor->lastTime().toString(timeFormat), wholeNumber(monitor->lastValue()),
                        wholeNumber(monitor->minimum()))
                   .arg(monitor->sampleCount())
            << '\n';
    }
    return true;
}
