#include "installer/libraries/plugin/resource_monitor.h"

#include "installer/libraries/plugin/system_utils.h"

#include <QTimer>

namespace {

struct Shared {
    int monitors = 0;
    int interval = 10;
    QTimer* timer = nullptr;
};

Shared& shared()
{
    static Shared state;
    return state;
}

}  // namespace

TKycResourceMonitor::TKycResourceMonitor() { ++shared().monitors; }

TKycResourceMonitor::~TKycResourceMonitor()
{
    stop();
    if (--shared().monitors == 0) {
        delete shared().timer;
        shared().timer = nullptr;
    }
}

void TKycResourceMonitor::clear()
{
    count_ = 0;
    total_ = last_ = first_ = minimum_ = maximum_ = capacity_ = 0;
    firstTime_ = QDateTime();
    lastTime_ = QDateTime();
}

void TKycResourceMonitor::start()
{
    clear();
    if (shared().timer)
        connect(shared().timer, &QTimer::timeout, this, &TKycResourceMonitor::tick, Qt::UniqueConnection);
}

void TKycResourceMonitor::stop()
{
    if (shared().timer)
        disconnect(shared().timer, &QTimer::timeout, this, &TKycResourceMonitor::tick);
}

void TKycResourceMonitor::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    double value = 0;
    double capacity = 0;
    if (!sample(value, capacity))
        return;
    total_ += value;
    last_ = value;
    if (count_ == 0) {
        first_ = value;
        firstTime_ = now;
    }
    lastTime_ = now;
    if (count_ == 0 || value < minimum_)
        minimum_ = value;
    if (value > maximum_)
        maximum_ = value;
    ++count_;
    capacity_ = capacity;
    emit updated();
}

int TKycResourceMonitor::interval() { return shared().interval; }

void TKycResourceMonitor::setInterval(int milliseconds)
{
    Shared& state = shared();
    state.interval = milliseconds;
    if (!state.timer) {
        state.timer = new QTimer;
        state.timer->start(state.interval);
    }
    state.timer->setInterval(milliseconds);
}

QTimer* TKycResourceMonitor::checkTimer() { return shared().timer; }

bool TKycFreeDiskSpaceMonitor::sample(double& value, double& capacity) { return kycDiskSpace(path_, value, capacity); }

TKycFreeDiskSpaceMonitorCollection::TKycFreeDiskSpaceMonitorCollection()
{
    for (const QString& volume : kycMountPoints()) {
        double freeBytes = 0;
        double totalBytes = 0;
        if (kycDiskSpace(volume, freeBytes, totalBytes) && totalBytes > 0)
            monitors_ << new TKycFreeDiskSpaceMonitor(volume);
    }
}

TKycFreeDiskSpaceMonitorCollection::~TKycFreeDiskSpaceMonitorCollection() { qDeleteAll(monitors_); }

void TKycFreeDiskSpaceMonitorCollection::tickAll()
{
    for (TKycFreeDiskSpaceMonitor* monitor : monitors_)
        monitor->tick();
}

void TKycFreeDiskSpaceMonitorCollection::startAll()
{
    for (TKycFreeDiskSpaceMonitor* monitor : monitors_)
        monitor->start();
}

void TKycFreeDiskSpaceMonitorCollection::stopAll()
{
    for (TKycFreeDiskSpaceMonitor* monitor : monitors_)
        monitor->stop();
}
