#pragma once
// The first page of the wizard: the tasks of every plug-in grouped by
// category and ordered by priority, a notice above and the selected task's
// description below.
#include "installer/libraries/wizard/plugin_page.h"

#include <QMap>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TKycActionListBoxItem;
class TKycPluginWidget;

class TKycHomePage : public TKycPluginPage {
    Q_OBJECT
public:
    explicit TKycHomePage(TKycPluginWidget* pluginWidget);

    TKycPluginManager* manager() const override;
    QString sideBarImageName() const override;

    TKycPluginAction* selectedAction() const;
    int taskCount() const;
    // The row of a category path, made with its parents when missing.
    TKycActionListBoxItem* categoryItem(const QString& path);
    QTreeWidget* taskList() const { return lbTasks_; }
    QLabel* noticeLabel() const { return mainLabel_; }
    QLabel* descriptionLabel() const { return taskDescription_; }

public slots:
    bool prepare() override { return true; }
    bool build(TKycFrame* parent) override;
    bool showing() override;
    bool hiding() override { return true; }
    virtual void findTasks();
    virtual void doFindTasks();
    virtual void setTask(TKycPluginAction* action);
    virtual void selectTask(QTreeWidgetItem* item);
    virtual void makeConnections(bool make);

signals:
    void taskChanged(TKycPluginAction* action);

private:
    void showNotices();

    QVBoxLayout* mainLayout_ = nullptr;
    QLabel* mainLabel_ = nullptr;
    QTreeWidget* lbTasks_ = nullptr;
    QLabel* taskDescription_ = nullptr;
    TKycPluginWidget* pluginWidget_;
    int progressMaximum_ = 10;
    QMap<QString, TKycActionListBoxItem*> categoryItems_;
};
