#include "installer/libraries/plugin/label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

TEST(Label, ReleaseClicksTheBuddy)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QCheckBox box;
    TKycLabel label(&box, "Restart now");
    QSignalSpy clicks(&box, &QCheckBox::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    // The click is animated: it lands when the event loop runs.
    ASSERT_TRUE(clicks.wait(5000) || clicks.count() == 1);
    EXPECT_TRUE(box.isChecked());
}
