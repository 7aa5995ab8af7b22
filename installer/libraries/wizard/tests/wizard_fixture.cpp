/*
 * Runs each test in a Qt application without a display, with settings and log kept in a temporary
 * folder, and feeds it plug-ins parsed from XML text. SetUp only prepares the surroundings; a test
 * calls startApplication before it makes widgets or waits in pumpUntil. logText reads the log back
 * from the same folder.
 */
#include "installer/libraries/wizard/tests/wizard_fixture.h"

#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/wizard/tests/scripted_plugin.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QThread>

void WizardTest::SetUp()
{
    ASSERT_TRUE(folder_.isValid());
    // Qt reads this when the application is constructed, so it has to be set before
    // startApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    kycSetGlobalString("log", folder_.filePath("installer.log"));
}

void WizardTest::TearDown()
{
    // Closed while its folder still exists; the folder goes later, with the fixture's members.
    kycLogInstance().close();
    application_.reset();
}

void WizardTest::startApplication(const QStringList& arguments)
{
    // QApplication keeps references to argc and argv, so both live in members and not in locals.
    argumentStore_.clear();
    argumentStore_.push_back(QByteArray("wizard_tests"));
    for (const QString& argument : arguments)
        argumentStore_.push_back(argument.toUtf8());
    argv_.clear();
    for (QByteArray& argument : argumentStore_)
        argv_.push_back(argument.data());
    // By convention argv ends with a null pointer, which argc does not count.
    argv_.push_back(nullptr);
    argc_ = static_cast<int>(argumentStore_.size());
    application_ = std::make_unique<QApplication>(argc_, argv_.data());
}

std::unique_ptr<TKycXmlNode> WizardTest::pluginElement(const QString& xml)
{
    QByteArray bytes = xml.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TKycXmlElement root(nullptr, QString());
    root.parse(buffer);
    // Takes the element out of the root, which is destroyed on return. A text without a "plugin"
    // element gives a null pointer.
    TKycXmlNode* element = root.take("plugin");
    return std::unique_ptr<TKycXmlNode>(element->isNull() ? nullptr : element);
}

void WizardTest::addPlugin(TKycPluginManager* manager, const QString& xml)
{
    std::unique_ptr<TKycXmlNode> element = pluginElement(xml);
    ASSERT_EQ(buildScriptedPlugin(manager, element.get()), 1);
}

bool WizardTest::pumpUntil(const std::function<bool()>& condition)
{
    QElapsedTimer cap;
    cap.start();
    while (!condition()) {
        // Checked after the condition, so a condition that already holds succeeds without running
        // any events. The cap is 20 seconds.
        if (cap.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QString WizardTest::logText() const
{
    QFile file(folder_.filePath("installer.log"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
