#include "installer/libraries/plugin/label.h"

#include <QAbstractButton>

TKycLabel::TKycLabel(QAbstractButton* buddy, QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QLabel(parent, flags), buddy_(buddy)
{
    setObjectName(name);
}

TKycLabel::TKycLabel(QAbstractButton* buddy, const QString& text, QWidget* parent, const QString& name,
                     Qt::WindowFlags flags)
    : QLabel(text, parent, flags), buddy_(buddy)
{
    setObjectName(name);
}

void TKycLabel::mousePressEvent(QMouseEvent* event) { QLabel::mousePressEvent(event); }

void TKycLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (buddy_)
        buddy_->animateClick();
}
