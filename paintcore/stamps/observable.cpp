#include "paintcore/stamps/observable.h"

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
    // An observer may add or remove observers while it is called.
    GapList<Observer*> snapshot(observers->Count());
    for (int32_t i = 0; i < observers->Count(); ++i)
        snapshot.Append(observers->Get(i));
    for (int32_t i = 0; i < snapshot.Count(); ++i) {
        Observer* observer = snapshot.Get(i);
        if (indexOf(observer) >= 0)
            observer->Update(this);
    }
}

}  // namespace paintcore
