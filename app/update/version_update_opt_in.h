#pragma once
// The update notification opt-in's port over the version manager's live
// preferences.
#include "dialogs/update/update_opt_in_port.h"

class ZnVersionUpdateOptIn : public ZnUpdateOptInPort {
public:
    kyString::IString productName() override;
    bool wantsUpdateNotification() override;
    void storeAnswer(bool wantsNotification) override;
};
