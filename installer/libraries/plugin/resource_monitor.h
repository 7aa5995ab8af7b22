#pragma once
// Values sampled on one process-wide timer, with statistics of the samples;
// free disk space of every volume as one such collection.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class QTimer;

class TKycResourceMonitor : public QObject {
    Q_OBJECT
public:
    TKycResourceMonitor();
    ~TKycResourceMonitor() override;

    virtual bool sample(double& value, double& capacity) = 0;

    // Clears the statistics and follows the shared timer.
    void start();
    void stop();

    double lastValue() const { return last_; }
    double firstValue() const { return first_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    // 0 before the first sample.
    double average() const { return count_ > 0 ? total_ / count_ : 0.0; }
    double capacity() const { return capacity_; }
    QDateTime firstTime() const { return firstTime_; }
    QDateTime lastTime() const { return lastTime_; }
    int sampleCount() const { return count_; }

    static int interval();
    // Makes the shared timer on first use.
    static void setInterval(int milliseconds);
    // The shared timer; null before the interval is first set.
    static QTimer* checkTimer();

public slots:
    void tick();

signals:
    void updated();

private:
    void clear();

    double total_ = 0;
    double last_ = 0;
    double first_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
    double capacity_ = 0;
    QDateTime firstTime_;
    QDateTime lastTime_;
    int count_ = 0;
};

class TKycFreeDiskSpaceMonitor : public TKycResourceMonitor {
    Q_OBJECT
public:
    explicit TKycFreeDiskSpaceMonitor(const QString& path) : path_(path) {}
    QString path() const { return path_; }
    bool sample(double& value, double& capacity) override;

private:
    QString path_;
};

class TKycFreeDiskSpaceMonitorCollection : public QObject {
    Q_OBJECT
public:
    // One monitor for every mounted volume whose size can be read.
    TKycFreeDiskSpaceMonitorCollection();
    ~TKycFreeDiskSpaceMonitorCollection() override;

    void tickAll();
    void startAll();
    void stopAll();
    void setInterval(int milliseconds) { TKycResourceMonitor::setInterval(milliseconds); }
    const QList<TKycFreeDiskSpaceMonitor*>& monitors() const { return monitors_; }

private:
    QList<TKycFreeDiskSpaceMonitor*> monitors_;
};
