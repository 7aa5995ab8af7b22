#pragma once
// User preferences: named settings of nine kinds in one process-wide
// registry. Code registers a preference where it uses it, with its default,
// and keeps the returned pointer to the live value for the rest of the run;
// the preferences file fills the registry at start-up and stores it at
// shutdown. Main thread only.
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"
#include "services/preferences/persistent_data.h"
#include "services/values/date.h"

namespace kyDebugTools {
class kyDebugOutput;
}

class kyUserPreference : public kyPersistentData {
public:
    using kyPersistentData::kyPersistentData;

    // The texts of the value and of the default, into out: a file's writer
    // reuses one text for every preference.
    virtual void assignValueText(kyString::IString& out) const = 0;
    virtual void assignDefaultText(kyString::IString& out) const = 0;
    // The kind's name in files and dumps.
    virtual const char16_t* kindName() const = 0;

    kyString::IString valueText() const;
    kyString::IString defaultText() const;

    // The process-wide registry, created on first use and destroyed at exit.
    static kyPersistentDataMap& registry();
    // Resets the object stored under the name; an unknown name does nothing.
    static void resetByName(const kyString::IString& name);
};

// One kind of preference: its value type, its name in files and dumps, the
// value of a preference made without a default, and its text form (written
// into a text the caller keeps).
template <class Traits>
class kyUserPreferenceOf : public kyUserPreference {
public:
    using Value = typename Traits::Value;

    kyUserPreferenceOf(const kyString::IString& name, const Value& initial)
        : kyUserPreference(name), value(initial), defaultValue(initial)
    {}

    void resetToDefault() override { value = defaultValue; }
    void assignValueText(kyString::IString& out) const override { Traits::assignText(value, out); }
    void assignDefaultText(kyString::IString& out) const override { Traits::assignText(defaultValue, out); }
    const char16_t* kindName() const override { return Traits::typeName; }

    static Value* registerOrGet(const kyString::IString& name, const Value& defaultValue)
    {
        return registerOrGetIn(name, defaultValue, registry());
    }

    // The preference of this kind under the name, made with the default as
    // its value when the entry is empty or holds another kind (which is
    // taken out of the map, its pointers staying valid); its default is
    // replaced either way.
    static Value* registerOrGetIn(const kyString::IString& name, const Value& defaultValue, kyPersistentDataMap& map)
    {
        kyUserPreferenceOf* preference = ensure(name, defaultValue, map);
        preference->defaultValue = defaultValue;
        return &preference->value;
    }

    // The live value, made without a default when there is none.
    static Value* valueFor(const kyString::IString& name)
    {
        return &ensure(name, Traits::initial(), registry())->value;
    }

    Value value;
    Value defaultValue;

private:
    static kyUserPreferenceOf* ensure(const kyString::IString& name, const Value& initial, kyPersistentDataMap& map)
    {
        if (auto* existing = dynamic_cast<kyUserPreferenceOf*>(map.find(name)))
            return existing;
        auto* created = new kyUserPreferenceOf(name, initial);
        map.store(name, created);
        return created;
    }
};

struct kyBoolPreferenceTraits {
    using Value = bool;
    static constexpr const char16_t* typeName = u"bool";
    static Value initial() { return false; }
    static void assignText(const Value& value, kyString::IString& out);
};

struct kyFloatPreferenceTraits {
    using Value = float;
    static constexpr const char16_t* typeName = u"float";
    static Value initial() { return 0.0f; }
    static void assignText(const Value& value, kyString::IString& out);
};

struct kyDatePreferenceTraits {
    using Value = kyDate;
    static constexpr const char16_t* typeName = u"date";
    static Value initial() { return kyDate::now(); }
    static void assignText(const Value& value, kyString::IString& out);
};

struct kyStringPreferenceTraits {
    using Value = kyString::IString;
    static constexpr const char16_t* typeName = u"string";
    static Value initial() { return Value(); }
    // Up to the first NUL unit, as a copy of the value would be.
    static void assignText(const Value& value, kyString::IString& out);
};

struct kyUIntPreferenceTraits {
    using Value = unsigned;
    static constexpr const char16_t* typeName = u"uint";
    static Value initial() { return 0; }
    static void assignText(const Value& value, kyString::IString& out);
};

struct kyIntPreferenceTraits {
    using Value = int;
    static constexpr const char16_t* typeName = u"int";
    static Value initial() { return 0; }
    static void assignText(const Value& value, kyString::IString& out);
};

struct kyColorPreferenceTraits {
    using Value = kyColorRGBA;
    static constexpr const char16_t* typeName = u"color";
    static Value initial() { return kyColorRGBA(0, 0, 0, 1); }
    static void assignText(const Value& value, kyString::IString& out);
};

// The four numbers stay in the order the caller gave them.
struct kyRectPreferenceTraits {
    using Value = w32::RECT;
    static constexpr const char16_t* typeName = u"rect";
    static Value initial() { return Value{0, 0, 1, 1}; }
    static void assignText(const Value& value, kyString::IString& out);
};

struct kyPointPreferenceTraits {
    using Value = w32::POINT;
    static constexpr const char16_t* typeName = u"point";
    static Value initial() { return Value{0, 0}; }
    static void assignText(const Value& value, kyString::IString& out);
};

using kyUserPreferenceBool = kyUserPreferenceOf<kyBoolPreferenceTraits>;
using kyUserPreferenceFloat = kyUserPreferenceOf<kyFloatPreferenceTraits>;
using kyUserPreferenceDate = kyUserPreferenceOf<kyDatePreferenceTraits>;
using kyUserPreferenceString = kyUserPreferenceOf<kyStringPreferenceTraits>;
using kyUserPreferenceUInt = kyUserPreferenceOf<kyUIntPreferenceTraits>;
using kyUserPreferenceInt = kyUserPreferenceOf<kyIntPreferenceTraits>;
using kyUserPreferenceColor = kyUserPreferenceOf<kyColorPreferenceTraits>;
using kyUserPreferenceRect = kyUserPreferenceOf<kyRectPreferenceTraits>;
using kyUserPreferencePoint = kyUserPreferenceOf<kyPointPreferenceTraits>;

// "User Preferences" block: "name (type) = value" per preference in name
// order, "name = NULL" for an entry of another class; nothing when the
// output is null or disabled.
void dumpUserPreferences(const kyPersistentDataMap& map, kyDebugTools::kyDebugOutput* output);
