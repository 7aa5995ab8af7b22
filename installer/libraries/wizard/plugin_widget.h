#pragma once
// The page stack of the main window: one frame per page, always the home
// page; it carries out Next, Back and Cancel and relays the manager's and
// the shown page's signals to the window.
#include <QMap>
#include <QStackedWidget>

class TKycFrame;
class TKycHomePage;
class TKycPluginAction;
class TKycPluginManager;
class TKycPluginPage;

class TKycPluginWidget : public QStackedWidget {
    Q_OBJECT
public:
    // Without a manager the widget makes (and owns) one and loads its
    // plug-ins.
    TKycPluginWidget(QWidget* parent, const QString& name, TKycPluginManager* manager = nullptr);
    TKycPluginWidget(QWidget* parent, const QString& name, Qt::WindowFlags flags, TKycPluginManager* manager);
    ~TKycPluginWidget() override;

    TKycPluginManager* manager() const { return manager_; }
    TKycHomePage* homePage() const { return homePage_; }
    int taskCount() const;

public slots:
    virtual void cancel();
    virtual void next();
    virtual void back();
    virtual void closing() {}
    virtual void setManager(TKycPluginManager* manager) { setManager(manager, true); }
    virtual void setManager(TKycPluginManager* manager, bool find);
    virtual void changeTask(TKycPluginAction* action);
    virtual void showPage(TKycPluginPage* page, bool noRaise);
    virtual void refreshButtons();
    virtual void findTasks();
    virtual void pageChanging(TKycPluginPage* from, TKycPluginPage*& to, bool next, bool& cancel);
    virtual void pageChanged(TKycPluginPage* page);
    virtual void showHomePage();
    virtual void clearStack();
    virtual void displayTaskInfo(TKycPluginAction* action);

signals:
    void progressBegin(int min, int max, const QString& message);
    void progressUpdate(int position, const QString& message);
    void progressResize(int min, int max);
    void progressEnd();
    void enableNext(bool enable);
    void enableBack(bool enable);
    void enableCancel(bool enable);
    void titleChange(const QString& title);
    void imageChange(const QString& image);
    void background(bool enable);
    void progBegin();
    void progEnd();
    void progMessage(const QString& text);
    void progRange(int min, int max);
    void progUpdate(int position);
    void shutdown();
    void buttonCaption(int button, const QString& caption);

private:
    void construct(TKycPluginManager* manager);
    void connectManager(bool make);
    void connectPage(TKycPluginPage* page, bool make);
    TKycFrame* ensureFrame(TKycPluginPage* page);
    void leavePage(bool commit);
    // A page reference to a missing plug-in or action is reported and the
    // wizard stays where it is.
    template <typename Step>
    void guarded(Step step);

    TKycPluginManager* manager_ = nullptr;
    TKycHomePage* homePage_ = nullptr;
    QMap<int, TKycFrame*> frames_;
    bool returnedHome_ = false;
    bool ownsManager_ = false;
    bool lastPageSeen_ = false;
};
