#pragma once
// InkML reading and writing of pen documents: a point is one sample text, a
// stroke a "trace", a layer a "tracegroup", a document a whole "ink" file.
#include "penfiles/epos_region.h"
#include "penfiles/epos_xml.h"
#include "penfiles/xml_bounded_load.h"

#include <string>

namespace Epos {

class InkMLDefinitions;

class PointSerializer {
public:
    explicit PointSerializer(Point* point) : point(point) {}
    // "x y z pressure tiltX tiltY timestamp".
    bool Serialize(std::string& text) const;
    // Fills channels by position; false (point unchanged) without a token.
    bool DeSerialize(const std::string& text);
    bool DeSerialize(const char* begin, const char* end);

    Point* point;
};

class StrokeSerializer : public IXmlSerializable {
public:
    StrokeSerializer(Stroke* stroke, const std::string& contextRef);
    bool Serialize(TiXmlElement* parent) override;
    // False for a trace without text or without "contextRef".
    bool DeSerialize(TiXmlElement* element) override;

    Stroke* stroke;
    std::string contextRef;
};

class LayerSerializer : public IXmlSerializable {
public:
    LayerSerializer(Layer* layer, int layerNumber);
    bool Serialize(TiXmlElement* parent) override;
    bool DeSerialize(TiXmlElement* element) override;
    void cancel() { cancelled = true; }

    bool cancelled = false;
    Layer* layer;
    int layerNumber;
};

class DocumentSerializer {
public:
    explicit DocumentSerializer(Document* document) : document(document) {}
    virtual ~DocumentSerializer() = default;

    // Writes the file through a temporary file renamed over the target.
    virtual bool Serialize(const char* path, InkMLDefinitions* definitions);
    // Reads the program's own form or the standard one (see
    // inkml_standard_reader.h); a file whose traces are all unreadable is a
    // failure.
    virtual bool DeSerialize(const char* path, InkMLDefinitions* definitions);
    // The same reading, from the file's text already in memory.
    bool DeSerializeText(const std::string& text, InkMLDefinitions* definitions);
    void cancel();

    bool cancelled = false;
    Document* document;
    LayerSerializer* currentLayerSerializer = nullptr;
    // Why the last read failed, in words for the user; empty after a read
    // that succeeded.
    std::string failure;

private:
    // False (logged, with the failure) unless the XML was loaded.
    bool checkLoad(XmlLoadResult result);
    bool readDocument(TiXmlDocument& xml, InkMLDefinitions* definitions);
};

}  // namespace Epos
