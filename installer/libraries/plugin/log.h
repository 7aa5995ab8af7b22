#pragma once
// The installer log: timestamped lines in one text file; errors also go to
// the debug output, whether a file is open or not.
#include <QFile>
#include <QObject>
#include <QString>

class TKycLog : public QObject {
    Q_OBJECT
public:
    explicit TKycLog(const QString& path = QString(), bool append = false);

    QString path() const { return path_; }
    bool isOpen() const { return file_.isOpen(); }

public slots:
    // Opening the file that is already open keeps it (no truncation); an
    // empty path leaves the log closed.
    void open(const QString& path);
    void open();
    void close();
    void error(const QString& msg);
    void debug(const QString& msg);

signals:
    void output(const QString& msg);

private:
    void writeLine(const QString& text);

    QString path_;
    QFile file_;
    bool append_;
};

void kycLog(const QString& text);
void kycLogError(const QString& text);
TKycLog& kycLogInstance();
