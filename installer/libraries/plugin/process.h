#pragma once
// A child process whose arguments come from a command template with brace
// parameters ("/i {package} /q"), started without a shell, and which
// reports its state changes when polled.
#include <QMap>
#include <QProcess>
#include <QString>

class QTimer;

class TKycProcess : public QProcess {
    Q_OBJECT
public:
    enum State { NotStarted = 0, Started = 1, Running = 2, Finished = 3 };

    TKycProcess(const QString& program, QObject* parent = nullptr, const QString& name = QString());
    ~TKycProcess() override;

    // Start with the arguments built from the template; an empty environment
    // keeps the installer's own.
    bool start(const QStringList& environment = QStringList());
    bool launch(const QByteArray& input, const QStringList& environment = QStringList());
    bool launch(const QString& input, const QStringList& environment = QStringList());

    virtual int state();
    virtual int startPolling(int milliseconds, bool singleShot);
    virtual void stopPolling();
    virtual void setParameter(const QString& name, const QString& value);
    virtual void setParameters(const QMap<QString, QString>& parameters);
    virtual QString parameter(const QString& name) const;
    virtual void prepareArguments() {}
    virtual void buildArguments();

    void setCommand(const QString& command) { command_ = command; }
    QString command() const { return command_; }
    void setProgramPath(const QString& program) { program_ = program; }
    QString programPath() const { return program_; }

    static TKycProcess* create(const char* program, QObject* parent);

signals:
    void stateChanged();

protected slots:
    void checkState();

private:
    bool run(const QByteArray* input, const QStringList& environment);

    int state_ = NotStarted;
    QTimer* pollTimer_ = nullptr;
    QMap<QString, QString> parameters_;
    QString command_;
    QString program_;
};

using KycProcessFactory = TKycProcess* (*)(const char* program, QObject* parent);
// The factory registered under the name, else the plain process's.
KycProcessFactory kycProcessFactory(const QString& name);
void kycRegisterProcessFactory(const QString& name, KycProcessFactory factory);
void kycUnregisterProcessFactory(const QString& name);
