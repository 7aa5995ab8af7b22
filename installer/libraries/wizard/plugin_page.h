#pragma once
// The base of every wizard page: built into a frame of the page stack the
// first time it shows, asked whether it may show, and able to drive the
// buttons and the progress display.
#include "installer/libraries/plugin/plugin_base.h"

#include <QStringList>

class QWidget;
class TKycFrame;
class TKycPlugin;
class TKycPluginAction;

class TKycPluginPage : public TKycPluginBase {
    Q_OBJECT
public:
    // The next pages are one text separated by ";"; empty entries are dropped.
    TKycPluginPage(TKycPluginAction* action, const QString& name, const QString& title,
                   const QString& nextPages = QString());

    QString paramName() const override;
    TKycPluginManager* manager() const override;

    virtual QString imageKey() const { return imageKey_; }
    virtual QString title() const;
    virtual QString extraText() const { return extraText_; }
    virtual TKycPluginAction* action() const { return action_; }
    virtual TKycPlugin* plugin() const;
    virtual QWidget* widget() const { return widget_; }
    virtual void requestNextPages();
    virtual QStringList nextPages() const { return nextPages_; }
    virtual void setNextPages(const QStringList& names) { nextPages_ = names; }
    virtual bool hasNextPages() const { return !nextPages_.isEmpty(); }
    virtual bool isLastPage() const { return lastPage_; }
    virtual bool isImplicit() const { return implicit_; }
    virtual QString sideBarImageName() const;

    void dropRequests();
    // Given on first request from a process-wide counter that starts at 1.
    int id();
    void setId(int id) { id_ = id; }
    void setImageKey(QString key) { imageKey_ = std::move(key); }
    void setRawTitle(QString title) { rawTitle_ = std::move(title); }
    void setExtraText(QString text) { extraText_ = std::move(text); }

public slots:
    virtual bool prepare() { return true; }
    virtual bool build(TKycFrame* parent);
    virtual bool showing() { return true; }
    virtual bool shown() { return true; }
    virtual void visible() {}
    virtual bool hiding() { return true; }
    virtual void relax() {}
    virtual void commit() {}
    virtual void setLastPage(bool on) { lastPage_ = on; }
    virtual void setFocus() {}
    virtual void setImplicit(bool on) { implicit_ = on; }
    virtual void cancel();
    virtual void progressBegin(const char* slot = nullptr);
    virtual void progressEnd(const char* slot = nullptr);
    virtual void progressMessage(const QString& text);
    virtual void progressRange(int min, int max);
    virtual void progressUpdate(int position);

signals:
    void enableNext(bool enable);
    void enableBack(bool enable);
    void enableCancel(bool enable);
    void background(bool enable);
    void moveNext();
    void moveBack();

private:
    TKycPluginAction* action_;
    QString imageKey_;
    QString rawTitle_;
    QString extraText_;
    int id_ = 0;
    QStringList nextPages_;
    QWidget* widget_ = nullptr;
    bool lastPage_ = false;
    bool implicit_ = false;
};
