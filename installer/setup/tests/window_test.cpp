// The main window, driven headless by the object names of its widgets.
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/pixmap.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_widget.h"
#include "installer/setup/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <memory>

namespace {

// Gives each test its own application, window, settings folder and log file, so that no state
// passes between tests through the disk.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Qt reads the platform when the application is constructed, so this has to be set before
        // that; "offscreen" needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Moves the settings into the temporary folder. It has to come early, as QSettings objects
        // that already exist keep their old path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        kycSetGlobalString("log", folder.filePath("installer.log"));
        kycRegisterApplicationImages();
        app = std::make_unique<QApplication>(argc, argv);
        window = std::make_unique<frmProductConfigWiz>();
        window->prepare();
    }
    void TearDown() override
    {
        // Widgets must be destroyed while the application still exists, so the window goes first.
        // The log is closed before the fixture's folder is removed along with the file in it.
        window.reset();
        kycLogInstance().close();
        app.reset();
    }
    // A missing widget is reported by name, but the null is still returned, because ASSERT_NE
    // cannot be used in a function that returns a value.
    template <typename T>
    T* child(const char* name) const
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Runs the event loop until the condition holds or 20 seconds have passed. The condition is
    // asked once more at the end, so the result tells what is true on return and not merely
    // whether time ran out.
    static bool pumpUntil(const std::function<bool()>& condition)
    {
        QElapsedTimer cap;
        cap.start();
        while (!condition() && cap.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return condition();
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    bool enabled(const char* button) { return child<QPushButton>(button)->isEnabled(); }
    QString caption() { return child<QLabel>("tlCaption")->text(); }

    // Declared first and so destroyed last, after the window and the application that may use
    // files in it.
    QTemporaryDir folder;
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are members
    // and not locals of SetUp().
    int argc = 2;
    char program[6] = "setup";
    char plugin[5] = "test";
    char* argv[3] = {program, plugin, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<frmProductConfigWiz> window;
};

}  // namespace

TEST_F(WindowTest, WidgetsAndTheHiddenStart)
{
    for (const char* name : {"mainWidget", "tlCaption", "fpTopLine", "fpLabelPixmap", "fpPluginWidget",
                             "fpProgressLabel", "fpProgress", "fpBotLine", "pbCancel", "pbBack", "pbNext"})
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(window->objectName(), "frmProductConfigWiz");
    EXPECT_EQ(window->size(), QSize(600, 450));
    EXPECT_FALSE(enabled("pbBack"));
    EXPECT_FALSE(enabled("pbNext"));
    EXPECT_EQ(child<QPushButton>("pbCancel")->text(), "Close");
    // Hidden until the home page has its task list.
    EXPECT_FALSE(window->isVisible());
    // The home page fills its list from the event loop, so the window can only appear while events
    // are being processed.
    EXPECT_TRUE(pumpUntil([&] { return window->isVisible(); }));
}

TEST_F(WindowTest, CaptionsProgressAndPicture)
{
    // 0 and 4 lie just outside the valid numbers; the unchanged Close and Back texts show that
    // neither call reached a button.
    window->setButtonCaption(0, "zero");
    window->setButtonCaption(4, "four");
    window->setButtonCaption(3, "Install");
    EXPECT_EQ(child<QPushButton>("pbCancel")->text(), "Close");
    EXPECT_EQ(child<QPushButton>("pbBack")->text(), "< Back");
    EXPECT_EQ(child<QPushButton>("pbNext")->text(), "Install");

    // The reversed pair loses its minimum and gives 5 - 0 = 5; the proper pair below gives 10 - 3
    // = 7.
    window->progressRange(10, 5);
    EXPECT_EQ(child<QProgressBar>("fpProgress")->maximum(), 5);
    window->progressRange(3, 10);
    EXPECT_EQ(child<QProgressBar>("fpProgress")->maximum(), 7);
    window->progressUpdate(4);
    EXPECT_EQ(child<QProgressBar>("fpProgress")->value(), 4);

    window->setImage("kyc.png");
    EXPECT_EQ(child<QLabel>("fpLabelPixmap")->pixmap(Qt::ReturnByValue).size(), QSize(34, 34));
    // An empty name must bring back the side bar. The sizes, 34 x 34 against 162 x 312, prove that
    // the picture really changed.
    window->setImage("");
    const QImage shown = child<QLabel>("fpLabelPixmap")->pixmap(Qt::ReturnByValue).toImage();
    EXPECT_EQ(shown, kycLoadBrandedPixmap("defsidebar.png").toImage());
    EXPECT_EQ(shown.size(), QSize(162, 312));
}

TEST_F(WindowTest, TestPluginDrivenByTheButtons)
{
    TKycPluginWidget* stack = child<TKycPluginWidget>("fpPluginWidget");
    TKycPluginManager* manager = stack->manager();
    ASSERT_EQ(manager->pluginCount(), 0);  // the window's manager runs no discovery
    manager->loadPlugins();
    ASSERT_EQ(manager->pluginCount(), 1);
    // Shown a second time so that the home page takes in the plug-in loaded just above.
    stack->showHomePage();
    QTreeWidget* tasks = child<QTreeWidget>("lbTasks");
    // The list is filled while events run, so the test waits for the entry before selecting it.
    ASSERT_TRUE(pumpUntil([&] { return !tasks->findItems("Test tool", Qt::MatchRecursive).isEmpty(); }));
    tasks->setCurrentItem(tasks->findItems("Test tool", Qt::MatchRecursive).first());
    EXPECT_EQ(caption(), "Testing");
    ASSERT_TRUE(enabled("pbNext"));

    click("pbNext");
    EXPECT_EQ(caption(), "First page");
    EXPECT_TRUE(enabled("pbBack"));
    click("pbBack");
    EXPECT_FALSE(enabled("pbBack"));
    // No current page means that the stack is back on its home page.
    EXPECT_EQ(manager->currentPage(), nullptr);

    click("pbNext");
    click("pbNext");
    EXPECT_EQ(caption(), "Second page");
    click("pbNext");  // the last page of an action without the finish flag
    EXPECT_EQ(manager->currentPage(), nullptr);
    // The window may be hidden for a moment while the home page is prepared again, so either state
    // is accepted at first.
    EXPECT_TRUE(window->isVisible() || pumpUntil([&] { return window->isVisible(); }));

    // Close on a page ends the wizard.
    tasks->setCurrentItem(tasks->findItems("Test tool", Qt::MatchRecursive).first());
    click("pbNext");
    ASSERT_EQ(caption(), "First page");
    click("pbCancel");
    EXPECT_TRUE(pumpUntil([&] { return !window->isVisible(); }));
}
