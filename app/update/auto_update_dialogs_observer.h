#pragma once
// The automatic update's observer as the program installs it: the progress
// and notice dialogs over the main window, with the update's check behind
// the progress dialog's port, and message boxes for the results.
#include "app/update/auto_update.h"

class ZnAutoUpdateDialogs : public ZnAutoUpdateObserver {
public:
    void runCheckProgress(ZnAutoUpdate& update) override;
    bool askToDownload(const kyString::IString& text) override;
    void reportUpToDate() override;
    void reportFailure() override;
};
