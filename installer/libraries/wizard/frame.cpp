/*
 * Sets up a borderless frame and hands focus on from the frame to its page, if it still has one.
 */
#include "installer/libraries/wizard/frame.h"

#include "installer/libraries/wizard/plugin_page.h"

TKycFrame::TKycFrame(QWidget* parent, TKycPluginPage* page, const QString& name, Qt::WindowFlags flags)
    : QFrame(parent, flags), page_(page)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame | QFrame::Plain);
}

void TKycFrame::setFocus()
{
    QFrame::setFocus();
    if (page_)
        page_->setFocus();
}
