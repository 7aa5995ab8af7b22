#pragma once

// Change notification between the stamp machinery's objects: an observable
// tells its registered observers after a change, and detaches them when it
// is destroyed.

#include "paintcore/stamps/gap_list.h"

namespace paintcore {

class Observable;

class Observer {
public:
    virtual ~Observer() = default;
    // After a change of the observable.
    virtual void Update(Observable* observable);
    // The observable is being destroyed; it must not be used afterwards.
    virtual void Detach(Observable* observable);
};

class Observable {
public:
    Observable() = default;
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;
    virtual ~Observable();

    // Registering twice calls the observer twice.
    virtual void AddObserver(Observer* observer);
    // Removes the first registration; nothing when absent.
    virtual void RemoveObserver(Observer* observer);
    // Calls the observers registered when the round starts, skipping those
    // removed during it.
    virtual void NotifyObservers();

    int ObserverCount() const { return observers ? observers->Count() : 0; }

private:
    int32_t indexOf(Observer* observer) const;

    GapList<Observer*>* observers = nullptr;
};

}  // namespace paintcore
