/*
 * Decides whether an install can write where it must by trying it: a probe key is made in the
 * registry store and cleared away, and the prefix or its nearest existing parent is checked for
 * write access.
 */
#include "installer/libraries/install/admin_rights.h"

#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/system_utils.h"

#include <QFileInfo>
#include <QStringList>

#include <unistd.h>

namespace {

// The prefix, or the nearest folder above it that exists, must take new files.
bool prefixWritable()
{
    QFileInfo place(kycInstallPrefix());
    // At the root the parent is the folder itself, which ends the climb.
    while (!place.exists() && place.absolutePath() != place.absoluteFilePath())
        place = QFileInfo(place.absolutePath());
    return place.isDir() && place.isWritable();
}

}  // namespace

bool kycHasAdminRights()
{
    // The process id keeps the probes of two runs apart.
    const QStringList parts = QStringLiteral("SOFTWARE\\Varnholt\\kypcw\\testrights%1")
                                  .arg(static_cast<long>(::getpid()))
                                  .split(QLatin1Char('\\'));
    // The shallowest key the probe makes; it goes again with all below it.
    QString firstCreated;
    // Must run before the probe, which makes these keys; if just the first of the four opens, the
    // loop stops with the path of i = 2.
    for (int i = 1; i <= parts.size() && firstCreated.isEmpty(); ++i) {
        const QString path = QStringList(parts.mid(0, i)).join(QLatin1Char('\\'));
        TRegKey existing(w32::HKEY_LOCAL_MACHINE, path, w32::KEY_READ);
        if (existing.open() != 0)
            firstCreated = path;
    }
    TRegKey probe(w32::HKEY_LOCAL_MACHINE, parts.join(QLatin1Char('\\')), w32::KEY_ALL_ACCESS);
    const bool writable = probe.openOrCreate() == 0;
    probe.close();
    if (!firstCreated.isEmpty()) {
        TRegKey created(w32::HKEY_LOCAL_MACHINE, firstCreated, w32::KEY_ALL_ACCESS);
        if (created.open() == 0)
            created.deleteRecursive();
    }
    return writable && prefixWritable();
}
