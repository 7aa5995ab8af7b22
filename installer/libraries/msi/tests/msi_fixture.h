#pragma once
// A private folder with its own registry store, XDG folders and installer
// log; a set-up manager over a description written by the test; and the
// shared Windows Installer library pointed at a chosen build.
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Runs a program and answers its output; exitCode gets its status, -1 when
// it did not end normally.
QString runProgram(const QString& program, const QStringList& arguments, int* exitCode = nullptr);
// Relative name → SHA-1 of every file below the folder.
QMap<QString, QByteArray> fileTree(const QString& folder);
// The last status a handler stored, as the manager sees it change.
STP::eStatus lastStoredStatus(const QSignalSpy& changes);

class MsiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh start for the next row of a table: empty store and log.
    void restart();

    QString folder() const { return folder_.path(); }
    QString path(const QString& name) const { return folder_.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes, bool executable = false) const;
    static QString fixture(const QString& name);
    // Loads the description with these components into a new manager.
    TStpManager& load(const QString& components);
    TStpHandler* handler(int index = 0) const { return manager_->handlerAt(index); }
    QString logText() const;
    // Records the product as installed: its uninstall entry and the cached
    // copy of its package, as Windows Installer leaves them.
    void registerInstalled(const QString& productCode, const QString& name, const QString& localPackage);
    // The shared library loads this file from now on.
    static void useLibrary(const QString& file);
    // An entry point of the fake library, once it is the one loaded.
    static void* fake(const char* name);

private:
    QTemporaryDir folder_;
    std::unique_ptr<QCoreApplication> application_;
    std::unique_ptr<TStpManager> manager_;
    int argc_ = 1;
    char program_[6] = "setup";
    char* argv_[2] = {program_, nullptr};
};
