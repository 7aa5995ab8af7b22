#pragma once
// What the update notification opt-in needs of the program: the product's
// name for its title, and the preference it shows and stores.
#include "foundation/strings/istring.h"

class ZnUpdateOptInPort {
public:
    virtual ~ZnUpdateOptInPort() = default;
    virtual kyString::IString productName() = 0;
    // Whether the user wants to hear of updates.
    virtual bool wantsUpdateNotification() = 0;
    // Keeps the answer and that the opt-in has been answered.
    virtual void storeAnswer(bool wantsNotification) = 0;
};
