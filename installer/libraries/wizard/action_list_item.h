#pragma once
// One row of the home page's task list: a task, or a category of tasks.
// Rows of higher priority sort first.
#include <QTreeWidgetItem>

class TKycPluginAction;

class TKycActionListBoxItem : public QTreeWidgetItem {
public:
    static constexpr int Rtti = 1001;

    TKycActionListBoxItem(QTreeWidget* parent, TKycPluginAction* action);
    TKycActionListBoxItem(QTreeWidgetItem* parent, TKycPluginAction* action);
    TKycActionListBoxItem(QTreeWidget* parent, const QString& text, int priority);
    TKycActionListBoxItem(QTreeWidgetItem* parent, const QString& text, int priority);

    TKycPluginAction* action() const { return action_; }
    int priority() const;
    int rtti() const { return type(); }
    // Positive when this row goes after the other in ascending order.
    int compare(const QTreeWidgetItem* other, int column, bool ascending) const;
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    void showAction();

    TKycPluginAction* action_ = nullptr;
    int storedPriority_ = 0;
};
