#pragma once
// The frame a page is built into; the page stack shows one per page.
#include <QFrame>
#include <QPointer>

class TKycPluginPage;

class TKycFrame : public QFrame {
    Q_OBJECT
public:
    TKycFrame(QWidget* parent, TKycPluginPage* page, const QString& name = QString(),
              Qt::WindowFlags flags = Qt::WindowFlags());

    TKycPluginPage* page() const { return page_.data(); }

public slots:
    virtual void setPage(TKycPluginPage* page) { page_ = page; }
    // Focus goes on to the page.
    virtual void setFocus();

private:
    // Pages may go before their frames do.
    QPointer<TKycPluginPage> page_;
};
