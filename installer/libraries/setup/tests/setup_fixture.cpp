/*
 * Gives each test a temporary folder, redirects settings and the registry store into it, and
 * registers a handler whose behaviour the description scripts. The load method writes and checks a
 * description, then builds the manager that the other helpers use.
 */
#include "installer/libraries/setup/tests/setup_fixture.h"

#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/locale.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTextStream>

#include <cstdlib>

TScriptedHandler::TScriptedHandler(TKycXmlNode* component, TStpManager* manager)
    : TStpHandler(component, manager, QStringLiteral("scripted"))
{
    // The description may name the status the handler starts in.
    const QString initial = configValue(QStringLiteral("initial_status"));
    // Without the element the status set by the base class stays.
    if (!initial.isEmpty())
        setStatus(static_cast<STP::eStatus>(initial.toInt()));
    // Any text other than exactly "true" makes the handler fail.
    answer = configValue(QStringLiteral("answer"), QStringLiteral("true")) == QLatin1String("true");
    setRunFirst(configValue(QStringLiteral("run_first")) == QLatin1String("yes"));
}

TStpHandler* TScriptedHandler::create(TStpManager* manager, TKycXmlNode* component)
{
    return new TScriptedHandler(component, manager);
}

bool TScriptedHandler::setup()
{
    ++runs;
    setStatus(answer ? STP::Installed : STP::Failed);
    return answer;
}

void SetupTest::SetUp()
{
    ASSERT_TRUE(folder_.isValid());
    // The redirections come before any manager exists, so nothing a test does is stored in the
    // user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
    setenv("QM_REGISTRY_DIR", folder_.path().toUtf8().constData(), 1);
    kycMapInstallScope(false);
    kycSetCurrentLocale(QStringLiteral("en_US"));
    TStpHandler::registerFactory();
    TStpManager::registerHandlerFactory(QStringLiteral("scripted"), &TScriptedHandler::create);
}

void SetupTest::TearDown()
{
    // The manager goes first, while the store mapping and the folder it was built on still exist.
    manager_.reset();
    w32::registry::mapMachineStore(std::string(), false);
}

QString SetupTest::write(const QString& name, const QString& text) const
{
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed when it leaves scope at the return, so the text is on disk before the
    // caller opens the path.
    file.write(text.toUtf8());
    return path;
}

TStpManager& SetupTest::load(const QString& body)
{
    const QString path =
        write(QStringLiteral("setup.xml"), QStringLiteral("<?xml version=\"1.0\"?>\n<setup>%1</setup>\n").arg(body));
    // Every description a test uses must be one the schema accepts.
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--relaxng"), QStringLiteral(QM_SETUP_SCHEMA), path});
    // The xmllint program must be installed: if it cannot start, the wait returns false and the
    // test fails. The checks do not abort, so loading goes on after a failure.
    EXPECT_TRUE(lint.waitForFinished(-1));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
    // Replaces the previous manager, so references returned by an earlier load are no longer
    // valid.
    manager_ = std::make_unique<TStpManager>(folder_.path());
    manager_->setConfigPath(QString());
    return *manager_;
}

TScriptedHandler* SetupTest::scripted(int index) const
{
    // Gives null both for an index without a handler and for a handler of another type.
    return dynamic_cast<TScriptedHandler*>(manager_->handlerAt(index));
}
