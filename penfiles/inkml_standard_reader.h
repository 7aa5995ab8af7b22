#pragma once
// InkML as other programs write it: the "ink" element in the InkML namespace
// (any prefix), trace groups spelt "traceGroup" or "tracegroup", ids given as
// "xml:id" or "id", traces directly under "ink", and samples whose values go
// to the channels that the trace's context names in its trace format, with
// decimals kept. The files the program writes itself (no namespace, layers
// as "tracegroup" children) are read by the serializers as before.
#include "penfiles/epos_region.h"

#include <tinyxml.h>
#include <cstddef>

namespace Epos {

extern const char* const kInkMLNamespace;

// An "annotation" element keeps its text under its type in the region's
// annotations (an empty text when it has none); one without a type is
// passed over.
template <class Region>
void readAnnotation(const TiXmlElement* element, Region& region)
{
    const char* type = element->Attribute("type");
    if (!type)
        return;
    const char* text = element->GetText();
    region.annotations[type] = text ? text : "";
}

// The document's "ink" element: its first top-level node named "ink", else
// a top-level element "p:ink" whose prefix is bound to the InkML namespace
// on that element; null when there is neither.
TiXmlElement* findInkElement(TiXmlDocument& xml);

// Whether the "ink" element puts itself in the InkML namespace (by the
// default declaration or by its prefix's).
bool inInkMLNamespace(const TiXmlElement* ink);

// How many trace elements a read met and how many became strokes.
struct InkReadCount {
    size_t traces = 0;
    size_t read = 0;
};

// Reads the standard form into the document: every top-level trace group
// becomes a layer holding its own traces and those of the groups inside it;
// the traces directly under "ink" gather in one layer placed where the first
// of them stands; a group from which no trace was read adds no layer. The
// "annotation" children of "ink" and of each top-level group become the
// document's and the layer's annotations by type, as in the program's own
// files. A trace whose text breaks the sample grammar is not read. False,
// with nothing added, when cancelled is found set before a trace.
bool readStandardInk(const TiXmlElement* ink, Document& document, const bool& cancelled, InkReadCount& count);

// Every element below the node, at any depth, whose local name is "trace".
size_t countTraceElements(const TiXmlNode* node);

}  // namespace Epos
