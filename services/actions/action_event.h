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

    // Each class keeps the time in its own form, or not at all; the base
    // keeps the seconds as they are.
    virtual void setTime(double seconds) { m_time = seconds; }
    virtual double time() const { return m_time; }
    // Events that only show where the pen is, without painting.
    virtual bool isPreview() const { return false; }
    // False for the classes whose setTime does nothing: they are not stamped.
    virtual bool keepsTime() const { return true; }

private:
    double m_time = 0.0;
};
