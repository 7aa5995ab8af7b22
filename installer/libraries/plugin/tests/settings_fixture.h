#pragma once
// Keeps each test's settings store in a folder of its own under $TMPDIR.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
    }
    QString folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};
