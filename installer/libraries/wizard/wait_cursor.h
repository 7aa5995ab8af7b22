#pragma once
// Shows the wait cursor for the life of the object, also when a page
// reference throws on the way.
#include <QApplication>

class TKycWaitCursor {
public:
    TKycWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TKycWaitCursor() { QApplication::restoreOverrideCursor(); }
    TKycWaitCursor(const TKycWaitCursor&) = delete;
    TKycWaitCursor& operator=(const TKycWaitCursor&) = delete;
};
