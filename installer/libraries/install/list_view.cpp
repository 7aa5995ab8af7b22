#include "installer/libraries/install/list_view.h"

TStpListView::TStpListView(QWidget* parent, const QString& name) : QTreeWidget(parent)
{
    setObjectName(name);
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("items")});
    setSortingEnabled(false);
    setHeaderHidden(true);
}
