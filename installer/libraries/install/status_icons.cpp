#include "installer/libraries/install/status_icons.h"

QString stpStatusImageName(int status)
{
    switch (status) {
    case 0:
    case 1:
    case 6:
        return QStringLiteral("setup_uninstalled.png");
    case 2:
        return QStringLiteral("setup_installing.png");
    case 3:
        return QStringLiteral("setup_pending.png");
    case 4:
        return QStringLiteral("setup_ok.png");
    case 5:
        return QStringLiteral("setup_fail.png");
    default:
        return QString();
    }
}
