#pragma once
// The disk-usage statistics file: a commented header, then one line per
// monitored volume with its first, last and lowest free-space samples.
#include <QString>

class QObject;
class TKycFreeDiskSpaceMonitorCollection;

// The header's tokens are expanded against context. False when the file
// cannot be written.
bool stpWriteStatistics(const QString& path, const TKycFreeDiskSpaceMonitorCollection& monitors, QObject* context);
