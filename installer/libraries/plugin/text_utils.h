#pragma once
// Small text helpers of the wizard.
#include <QString>
#include <QStringList>

// Flag 2 removes all white space; flag 1 collapses it to single blanks and
// trims; otherwise the text is unchanged.
QString kycSimplifyText(const QString& text, int flags);
QString kycWrapText(const QString& text, int width);
QString kycRegionName(int code);
int kycRegionCode(const QString& name);
QString kycFormatBytes(double bytes);
// Blank- and tab-separated arguments; double quotes group blanks; there is
// no escape character.
QStringList kycSplitCommandLine(const QString& text);
