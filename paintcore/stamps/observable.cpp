#include "paintcore/stamps/observable.h"

#include <vector>

namespace paintcore {

void Observer::Update(Observable*) {}

void Observer::Detach(Observable*) {}

Observable::~Observable()
{
    if (!observers)
        return;
    for (int32_t i = 0; i < observers->Count(); ++i)
        observers->Get(i)->Detach(this);
    delete observers;
}

void Observable::AddObserver(Observer* observer)
{
    if (!observers)
        observers = new GapList<Observer*>(5);
    observers->Append(observer);
}

int32_t Observable::indexOf(Observer* observer) const
{
    for (int32_t i = 0; i < observers->Count(); ++i)
        if (observers->Get(i) == observer)
            return i;
    return -1;
}

void Observable::RemoveObserver(Observer* observer)
{
    if (observers)
        observers->Remove(indexOf(observer));
}

void Observable::NotifyObservers()
{
    if (!observers)
        return;
    // An observer may add or remove observers while it is called. The round
    // is noted on the stack when it is short: a stroke notifies at every dab.
    constexpr int32_t kHeld = 8;
    const int32_t count = observers->Count();
    Observer* held[kHeld];
    std::vector<Observer*> more;
    Observer** round = held;
    if (count > kHeld) {
        more.resize(size_t(count));
        round = more.data();
    }
    for (int32_t i = 0; i < count; ++i)
        round[i] = observers->Get(i);
    for (int32_t i = 0; i < count; ++i)
        if (indexOf(round[i]) >= 0)
            round[i]->Update(this);
}

}  // namespace paintcore
