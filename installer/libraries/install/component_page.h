#pragma once
// The choice of components: the set-up manager's listed handlers as check
// boxes under their group names. Next is enabled while any box is checked;
// leaving hands each handler its check state.
#include "installer/libraries/wizard/plugin_page.h"

#include <QMap>

class QLabel;
class QTreeWidgetItem;
class TStpHandler;
class TStpListView;
class TStpManager;

class TStpComponentPage : public TKycPluginPage {
    Q_OBJECT
public:
    explicit TStpComponentPage(TKycPluginAction* action);

    QString title() const override;
    QString sideBarImageName() const override;
    void requestNextPages() override;

    int checkedCount() const;
    TStpListView* list() const { return handlerlist_; }
    QTreeWidgetItem* itemOf(TStpHandler* handler) const { return items_.value(handler, nullptr); }

public slots:
    bool prepare() override;
    bool build(TKycFrame* parent) override;
    bool showing() override;
    bool shown() override;
    bool hiding() override { return true; }
    void reload();
    void start() {}
    void commit() override;
    void selectionChanged(QTreeWidgetItem* item);

private:
    QLabel* fpHead_ = nullptr;
    TStpListView* handlerlist_ = nullptr;
    QLabel* methodMsg_ = nullptr;
    TStpManager* manager_ = nullptr;
    QMap<TStpHandler*, QTreeWidgetItem*> items_;
    QMap<QTreeWidgetItem*, TStpHandler*> handlers_;
    QMap<QString, QTreeWidgetItem*> groups_;
};
