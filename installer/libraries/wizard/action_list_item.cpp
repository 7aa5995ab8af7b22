/*
 * Fills and orders the rows of the task list. A row made from an action shows the action's icon
 * and title and asks it for its priority, while a category row has no action and uses the text and
 * priority it was given.
 */
#include "installer/libraries/wizard/action_list_item.h"

#include "installer/libraries/wizard/plugin_action.h"

TKycActionListBoxItem::TKycActionListBoxItem(QTreeWidget* parent, TKycPluginAction* action)
    : QTreeWidgetItem(parent, Rtti), action_(action)
{
    showAction();
}

TKycActionListBoxItem::TKycActionListBoxItem(QTreeWidgetItem* parent, TKycPluginAction* action)
    : QTreeWidgetItem(parent, Rtti), action_(action)
{
    showAction();
}

TKycActionListBoxItem::TKycActionListBoxItem(QTreeWidget* parent, const QString& text, int priority)
    : QTreeWidgetItem(parent, QStringList{text}, Rtti), storedPriority_(priority)
{}

TKycActionListBoxItem::TKycActionListBoxItem(QTreeWidgetItem* parent, const QString& text, int priority)
    : QTreeWidgetItem(parent, QStringList{text}, Rtti), storedPriority_(priority)
{}

void TKycActionListBoxItem::showAction()
{
    if (!action_)
        return;
    setIcon(0, QIcon(action_->pixmap()));
    setText(0, action_->title());
}

int TKycActionListBoxItem::priority() const { return action_ ? action_->priority() : storedPriority_; }

int TKycActionListBoxItem::compare(const QTreeWidgetItem* other, int column, bool ascending) const
{
    if (column != 0)
        return text(column).compare(other->text(column));
    // Rows of another type have no priority to read, so they are placed before these rows in
    // ascending order.
    if (other->type() != Rtti)
        return ascending ? 1 : -1;
    const int otherPriority = static_cast<const TKycActionListBoxItem*>(other)->priority();
    // The subtraction is reversed on purpose: for priority 5000 against 100, ascending gives 100 -
    // 5000 = -4900, so the higher priority comes first.
    return ascending ? otherPriority - priority() : priority() - otherPriority;
}

bool TKycActionListBoxItem::operator<(const QTreeWidgetItem& other) const
{
    // An item outside a tree has no list to ask, so the first column is used.
    const QTreeWidget* list = treeWidget();
    const int column = list ? list->sortColumn() : 0;
    // The view reverses the order itself for a descending sort.
    return compare(&other, column, true) < 0;
}
