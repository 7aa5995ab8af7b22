#pragma once
// ZnScrollAction ("Scroll"): the persistent action of the scroll tool. Each
// scroll-bar step is recorded as a timed scroll event and applied at once,
// and a replay applies the same steps at their recorded pace through the
// scroll tool of the view that is current then.
#include "services/actions/persistent_action.h"

class ZnScrollAction : public kyPersistentAction {
public:
    // As the tool and the factory make it: registered as in progress.
    ZnScrollAction() : kyPersistentAction(true) {}
    explicit ZnScrollAction(bool registerInProgress) : kyPersistentAction(registerInProgress) {}

    void recordScroll(int orientation, int hitPart, float position);
    void handleEvent(kyActionEvent* event) override;
    kyPersistentAction* createEmpty() override { return new ZnScrollAction(false); }
    kyString::CString typeName() const override { return "Scroll"; }
};

// The actions of the tools in the action registry ("Scroll" for now). Safe
// to call more than once.
void registerToolActions();
