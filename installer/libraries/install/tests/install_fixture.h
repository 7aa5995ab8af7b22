#pragma once
// A sandbox for the install road: its own HOME, XDG folders, TMPDIR,
// registry and settings stores, a mount table that makes the sandbox one
// volume, and a restart recorder; a wizard with the set-up plug-in over a
// description written by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// What a test package holds besides the installer program in front.
struct SPackageContent {
    QString description;              // body of the "setup" element
    QString productInfo;              // product.mid in the group "midfile"
    QMap<QString, QByteArray> files;  // "name" or "folder/name" below the extraction folder
    QStringList executables;          // names among files that must run
    QString custom;                   // the package's custom text
};

class TKycPluginManager;
class TKycPluginPage;
class TStpInstallAction;
class TStpManager;
class TStpPlugin;

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString sandbox() const { return sandbox_.path(); }
    QString path(const QString& name) const { return QDir(sandbox_.path()).filePath(name); }
    QString write(const QString& name, const QByteArray& bytes, bool executable = false) const;
    // setup.xml in the folder, with the body inside its "setup" element.
    QString writeDescription(const QString& folder, const QString& body) const;

    // The set-up plug-in over the description named by "SETUP" (when given)
    // and its install action for the program file.
    void startPlugin(const QString& description, const QString& program = QStringLiteral("setup"));
    TKycPluginPage* page(const QString& name) const;
    // Builds the page into a frame of its own.
    void build(TKycPluginPage* page);

    // A package written by the payload writer from a staging folder, with the
    // installer program as its stub; answers its path.
    QString buildPackage(const QString& stage, const SPackageContent& content);
    QString buildPackage(const QString& stage, const QString& description);

    static bool pumpUntil(const std::function<bool()>& condition);

    TStpManager* setupManager() const;
    QString logText() const;

    QStringList restarts;
    std::unique_ptr<QApplication> application;
    TKycPluginManager* wizard = nullptr;
    TStpPlugin* plugin = nullptr;
    TStpInstallAction* action = nullptr;

private:
    QTemporaryDir sandbox_;
    std::unique_ptr<TKycPluginManager> ownWizard_;
    std::vector<std::unique_ptr<QWidget>> frames_;
    int argc_ = 1;
    char program_[6] = "setup";
    char* argv_[2] = {program_, nullptr};
};
