#pragma once
// One task of a plug-in: an ordered list of pages, the choice of the next
// page, and the page requests that steer that choice.
#include "installer/libraries/plugin/plugin_base.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QStringList>

class TKycFrame;
class TKycPlugin;
class TKycPluginPage;

// Page references to try in order; "to" is set once the request led to a
// page, so that Back can make it pending again.
struct SKycPluginPageRequest {
    QStringList names;
    TKycPluginPage* from = nullptr;
    TKycPluginPage* to = nullptr;
};

class TKycPluginAction : public TKycPluginBase {
    Q_OBJECT
public:
    TKycPluginAction(TKycPlugin* plugin, const QString& name);
    ~TKycPluginAction() override;

    QString paramName() const override;
    TKycPluginManager* manager() const override;
    TKycPlugin* plugin() const { return plugin_; }

    virtual QPixmap pixmap() const { return pixmap_; }
    virtual QString title() const { return title_; }
    virtual QString welcomeTitle() const { return welcomeTitle_; }
    virtual QString description() const { return description_; }
    virtual int pageCount() const { return pages_.size(); }
    virtual TKycPluginPage* nextPage();
    virtual QString sideBarImageName() const;
    virtual int priority() const { return priority_; }
    virtual bool hasNextPage() const;
    virtual bool isLastPage() const;
    // A name with "." is resolved by the manager's reference rules.
    virtual TKycPluginPage* findPage(const QString& name);

    QString category() const { return category_; }
    void setCategory(const QString& path);
    QString helpText() const { return helpText_; }
    void setPixmap(const QPixmap& pixmap) { pixmap_ = pixmap; }
    void setTitle(const QString& title) { title_ = title; }
    void setDescription(const QString& text) { description_ = text; }
    void setHelpText(const QString& text) { helpText_ = text; }
    void setWelcomeTitle(const QString& title) { welcomeTitle_ = title; }
    void setSideBarImage(const QString& name) { sideBarImage_ = name; }

    bool addPage(TKycPluginPage* page, int index = -1);
    void removePage(TKycPluginPage* page);
    const QList<TKycPluginPage*>& pages() const { return pages_; }
    TKycPluginPage* currentPage() const { return currentPage_; }
    bool finishFlag() const { return finishFlag_; }
    void setFinishFlag(bool on) { finishFlag_ = on; }

    void addRequest(const QStringList& names, TKycPluginPage* from);
    void dropRequestsFrom(TKycPluginPage* page);
    bool restoreRequestsTo(TKycPluginPage* page);
    int pendingRequestCount() const { return pendingRequests_.size(); }

public slots:
    virtual bool initialize();
    virtual bool pageChanging(TKycPluginPage* from, TKycPluginPage*& to, bool next);
    virtual bool buildPage(TKycFrame* parent);
    virtual void pageChanged(TKycPluginPage* from);
    virtual void cancel();
    virtual bool relax();
    virtual void updatePriority();
    virtual void enableNext(bool enable);
    virtual void enableBack(bool enable);
    virtual bool finish();
    virtual bool jump(const QString& target);
    virtual bool setPage(TKycPluginPage* page);

signals:
    void completed();
    void failed();
    void changeCurrentPage(TKycPluginPage* page);

protected:
    void setPriority(int priority) { priority_ = priority; }

private:
    void clearPendingRequests();

    TKycPlugin* plugin_;
    int priority_ = 0;
    QPixmap pixmap_;
    QString title_;
    QString description_;
    QString helpText_;
    QString welcomeTitle_;
    QString sideBarImage_;
    QString category_;
    QList<TKycPluginPage*> pages_;
    TKycPluginPage* currentPage_ = nullptr;
    QMap<QString, TKycPluginPage*> pagesByName_;
    QList<SKycPluginPageRequest*> pendingRequests_;
    QList<SKycPluginPageRequest*> usedRequests_;
    bool finishFlag_ = false;
};
