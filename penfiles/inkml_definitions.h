#pragma once
// The "definitions" of a WAC file: brushes, trace formats (the channels each
// sample carries) and the contexts that tie one of each together by id.
#include "penfiles/epos_property.h"
#include "penfiles/epos_xml.h"

#include <list>
#include <string>

namespace Epos {

class Brush : public IXmlSerializable {
public:
    Brush();
    Brush(const std::string& id, const std::string& colour, unsigned int width, unsigned int height,
          unsigned int transparency, bool antialiased, bool fitToCurve, bool ignorePressure, const std::string& penTip);
    Brush(const Brush&) = default;
    Brush& operator=(const Brush&) = default;

    bool Serialize(TiXmlElement* parent) override;
    bool DeSerialize(TiXmlElement* element) override;

    Property<std::string> colour;
    Property<unsigned int> width;
    Property<unsigned int> height;
    Property<unsigned int> transparency;
    Property<bool> antialiased;
    Property<bool> fitToCurve;
    Property<bool> ignorePressure;
    Property<std::string> penTip;
    std::string id;
};

class Channel : public IXmlSerializable {
public:
    enum Type { INTEGER = 0, DECIMAL = 1, BOOLEAN = 2 };
    // "INTEGER", "DECIMAL", "BOOLEAN"; empty outside the table.
    static const char* typeName(Type type);

    Channel();
    Channel(const std::string& name, Type type, long minimum, long maximum, const std::string& units);
    Channel(const Channel&) = default;
    Channel& operator=(const Channel&) = default;

    bool Serialize(TiXmlElement* parent) override;
    bool DeSerialize(TiXmlElement* element) override;

    Property<std::string> channelName;
    Property<Type> type;
    Property<long> minimum;
    Property<long> maximum;
    Property<std::string> units;
};

class TraceFormat : public IXmlSerializable, public std::list<Channel> {
public:
    explicit TraceFormat(const std::string& id = std::string());
    TraceFormat(const TraceFormat&) = default;
    TraceFormat& operator=(const TraceFormat&) = default;

    bool Serialize(TiXmlElement* parent) override;
    bool DeSerialize(TiXmlElement* element) override;

    std::string id;
};

// The built-in format "default": X, Y, Pressure, xtilt, ytilt, timestamp.
class DefaultTraceFormat : public TraceFormat {
public:
    DefaultTraceFormat();
};

struct InkMLContext {
    Property<TraceFormat*> traceFormat{nullptr};
    Property<Brush*> brush{nullptr};
    std::string id;
};

class InkMLDefinitions : public IXmlSerializable {
public:
    InkMLDefinitions();
    // Contexts point into the lists of their own object: a member-wise copy
    // would point into the original's, so there is none.
    InkMLDefinitions(const InkMLDefinitions&) = delete;
    InkMLDefinitions& operator=(const InkMLDefinitions&) = delete;

    bool Serialize(TiXmlElement* parent) override;
    // Without an element (a file with no definitions) the lists stay empty
    // and the answer is true.
    bool DeSerialize(TiXmlElement* element) override;
    // Empties the three lists.
    void clear();

    // Lists keep their elements' addresses, which the contexts rely on.
    std::list<Brush> brushes;
    std::list<TraceFormat> traceFormats;
    std::list<InkMLContext> contexts;
};

// One default trace format and the context "default-context" using it.
class DefaultInkMLDefinitions : public InkMLDefinitions {
public:
    DefaultInkMLDefinitions();
};

}  // namespace Epos
