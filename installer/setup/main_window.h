#pragma once
// The installer's main window: title line, side-bar picture, the plug-in
// page stack, a progress label and bar, and the buttons Close, Back and
// Next. It only relays what the page stack asks for.
#include <QMainWindow>

class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class TKycPluginPage;
class TKycPluginWidget;

class frmProductConfigWiz : public QMainWindow {
    Q_OBJECT
public:
    explicit frmProductConfigWiz(QWidget* parent = nullptr, const char* name = nullptr,
                                 Qt::WindowFlags flags = Qt::WindowFlags());

    // Builds the window once; it stays hidden until the wizard asks for it.
    void prepare();
    TKycPluginWidget* pluginWidget() const { return fpPluginWidget; }

public slots:
    virtual void cancel();
    virtual void init();
    virtual void showPage(TKycPluginPage* page);
    virtual void showPage(TKycPluginPage* page, bool noRaise);
    virtual void show();
    virtual void setImage(const QString& name);
    virtual void setTitle(const QString& name);
    virtual void progressBegin();
    virtual void progressEnd();
    virtual void progressMessage(const QString& text);
    virtual void progressRange(int min, int max);
    virtual void progressUpdate(int position);
    virtual void background(bool enable);
    virtual void shutdown();
    virtual void center();
    // 1 Close, 2 Back, 3 Next; other numbers change nothing.
    virtual void setButtonCaption(int button, const QString& caption);

private:
    bool initialised_ = false;
    QWidget* mainWidget = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QLabel* tlCaption = nullptr;
    QFrame* fpTopLine = nullptr;
    QHBoxLayout* Layout47 = nullptr;
    QVBoxLayout* fpLayoutLeft = nullptr;
    QLabel* fpLabelPixmap = nullptr;
    QVBoxLayout* progLayout = nullptr;
    QVBoxLayout* rightLayout = nullptr;
    TKycPluginWidget* fpPluginWidget = nullptr;
    QLabel* fpProgressLabel = nullptr;
    QProgressBar* fpProgress = nullptr;
    QFrame* fpBotLine = nullptr;
    QHBoxLayout* fpLayoutButtons = nullptr;
    QPushButton* pbCancel = nullptr;
    QPushButton* pbBack = nullptr;
    QPushButton* pbNext = nullptr;
};

// The window's own pictures ("kyc.png", "defsidebar.png"); once is enough.
void kycRegisterApplicationImages();
