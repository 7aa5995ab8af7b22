#include "installer/libraries/plugin/process.h"

#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/token_expansion.h"

#include <QRegularExpression>
#include <QTimer>

#include <memory>

TKycProcess::TKycProcess(const QString& program, QObject* parent, const QString& name)
    : QProcess(parent), program_(program)
{
    setObjectName(name);
}

TKycProcess::~TKycProcess()
{
    stopPolling();
    // A child still running when its object goes is ended, not left behind.
    if (QProcess::state() != QProcess::NotRunning) {
        kill();
        waitForFinished(-1);
    }
}

bool TKycProcess::run(const QByteArray* input, const QStringList& environment)
{
    const int before = state_;
    buildArguments();
    if (!environment.isEmpty())
        setEnvironment(environment);
    setProgram(program_);
    QProcess::start();
    const bool started = waitForStarted(-1);
    if (started && input) {
        write(*input);
        closeWriteChannel();
    }
    state_ = started ? Started : NotStarted;
    if (state_ != before)
        emit stateChanged();
    return started;
}

bool TKycProcess::start(const QStringList& environment) { return run(nullptr, environment); }

bool TKycProcess::launch(const QByteArray& input, const QStringList& environment) { return run(&input, environment); }

bool TKycProcess::launch(const QString& input, const QStringList& environment)
{
    const QByteArray bytes = input.toLocal8Bit();
    return run(&bytes, environment);
}

int TKycProcess::state()
{
    if (QProcess::state() == QProcess::Running)
        state_ = Running;
    else if (state_ == Running)
        state_ = Finished;
    return state_;
}

void TKycProcess::checkState()
{
    const int before = state_;
    if (state() != before)
        emit stateChanged();
}

int TKycProcess::startPolling(int milliseconds, bool singleShot)
{
    if (pollTimer_) {
        pollTimer_->stop();
    } else {
        pollTimer_ = new QTimer;
        connect(pollTimer_, &QTimer::timeout, this, &TKycProcess::checkState);
    }
    pollTimer_->setSingleShot(singleShot);
    pollTimer_->start(milliseconds);
    return pollTimer_->timerId();
}

void TKycProcess::stopPolling()
{
    delete pollTimer_;
    pollTimer_ = nullptr;
}

void TKycProcess::setParameter(const QString& name, const QString& value) { parameters_.insert(name, value); }

void TKycProcess::setParameters(const QMap<QString, QString>& parameters) { parameters_ = parameters; }

QString TKycProcess::parameter(const QString& name) const { return parameters_.value(name); }

void TKycProcess::buildArguments()
{
    prepareArguments();
    static const QRegularExpression token(QStringLiteral("\\{([-_a-zA-Z]+)\\}"));
    const QString expanded = kycExpandBraces(command_, token, [this](const QString& name) {
        // An unknown parameter is replaced by nothing.
        const QString value = parameter(name);
        return value.isNull() ? QString(QLatin1String("")) : value;
    });
    setArguments(kycSplitCommandLine(expanded));
}

TKycProcess* TKycProcess::create(const char* program, QObject* parent)
{
    return new TKycProcess(QString::fromLocal8Bit(program), parent);
}

namespace {

std::unique_ptr<QMap<QString, KycProcessFactory>>& factories()
{
    static std::unique_ptr<QMap<QString, KycProcessFactory>> registry;
    return registry;
}

}  // namespace

KycProcessFactory kycProcessFactory(const QString& name)
{
    const auto& registry = factories();
    if (registry && !name.isEmpty() && registry->contains(name))
        return registry->value(name);
    return &TKycProcess::create;
}

void kycRegisterProcessFactory(const QString& name, KycProcessFactory factory)
{
    auto& registry = factories();
    if (!registry)
        registry = std::make_unique<QMap<QString, KycProcessFactory>>();
    registry->insert(name, factory);
}

void kycUnregisterProcessFactory(const QString& name)
{
    auto& registry = factories();
    if (!registry)
        return;
    registry->remove(name);
    if (registry->isEmpty())
        registry.reset();
}
