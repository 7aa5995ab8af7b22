#pragma once
// kyActionEvent: one input event recorded by an action that lasts while
// input arrives. Concrete events name their type and describe their
// parameters as a dictionary; the time is seconds since the first event of
// the recorded part.
#include "foundation/strings/cstring.h"

#include <cstdint>

class kyDictionary;

namespace kyDebugTools {
class kyDebugOutput;
}

class kyActionEvent {
public:
    virtual ~kyActionEvent() = default;

    virtual std::uint16_t typeId() const = 0;
    virtual kyString::CString typeName() const = 0;
    // A new dictionary the caller releases, or null without parameters.
    virtual kyDictionary* properties() const = 0;
    virtual void setProperties(const kyDictionary& properties) = 0;
    virtual void trace(kyDebugTools::kyDebugOutput& output) const = 0;

    void setTime(double seconds) { m_time = seconds; }
    double time() const { return m_time; }

private:
    double m_time = 0.0;
};
