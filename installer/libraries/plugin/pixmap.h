#pragma once
// Pictures by name: embedded in the program, written inline as "PNG:" and
// hexadecimal digits, or the brand's variant of a picture.
#include <QPixmap>
#include <QRect>
#include <QString>

QPixmap kycLoadPixmap(const QString& name);
// "<brand>_<name>" when such a picture exists, else the picture itself.
QPixmap kycLoadBrandedPixmap(const QString& name);
// The brand of this installation: the global value "brand", else the value
// remembered for the installer's folder; possibly empty.
QString kycBrandingTag();
// The desktop as left, top, width and height.
QRect kycDesktopRect();
