#pragma once
// The list of the component and install pages: it asks for almost no room,
// so layouts give it what is left.
#include <QTreeWidget>

class TStpListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TStpListView(QWidget* parent = nullptr, const QString& name = QString());
    QSize sizeHint() const override { return QSize(10, 10); }
};
