#pragma once
// A headless application with its own settings store and installer log, and
// plug-ins made from descriptions written in the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TKycPluginManager;
class TKycXmlNode;

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Arguments after the program name, seen by managers made afterwards.
    void startApplication(const QStringList& arguments = {});

    // The "plugin" element of a description; the caller owns it.
    static std::unique_ptr<TKycXmlNode> pluginElement(const QString& xml);
    // Registers the plug-ins that a description names.
    static void addPlugin(TKycPluginManager* manager, const QString& xml);
    // Runs the event loop until the condition holds (or a generous cap).
    static bool pumpUntil(const std::function<bool()>& condition);
    QString logText() const;
    QString folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    std::unique_ptr<QApplication> application_;
    std::vector<QByteArray> argumentStore_;
    std::vector<char*> argv_;
    int argc_ = 0;
};
