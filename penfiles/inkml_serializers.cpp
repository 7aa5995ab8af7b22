/*
 * Turns a pen document into InkML and back with nested serializers for document, layer, stroke and
 * point. Reading loads the XML, picks the program's own form or the standard one, and adds what it
 * reads to the document, which is marked loaded only at the end. Traces that cannot be read are
 * dropped, and a file that loses all of them fails. A cancel flag is looked at between steps, and
 * failure holds the reason in words for the user. Writing builds the whole XML tree before it
 * touches the disk.
 */
#include "penfiles/inkml_serializers.h"

#include "penfiles/epos_log.h"
#include "penfiles/epos_text.h"
#include "penfiles/epos_xpath.h"
#include "penfiles/inkml_definitions.h"
#include "penfiles/inkml_standard_reader.h"
#include "penfiles/xml_bounded_load.h"

#include "foundation/files/scratch_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

namespace Epos {

// PointSerializer

bool PointSerializer::Serialize(std::string& text) const
{
    std::ostringstream out;
    // Another locale could write 1234 as "1,234", and the comma is what separates the samples of a
    // trace.
    out.imbue(std::locale::classic());
    out << point->x.get() << ' ' << point->y.get() << ' ' << point->z.get() << ' ' << point->pressure.get() << ' '
        << point->tiltX.get() << ' ' << point->tiltY.get() << ' ' << point->timestamp.get();
    text = out.str();
    return true;
}

bool PointSerializer::DeSerialize(const std::string& text)
{
    return DeSerialize(text.data(), text.data() + text.size());
}

// The text "10 20 0 512" gives x 10, y 20, z 0, pressure 512 and zeros for the tilts and the
// timestamp. Tokens after the seventh are counted but ignored. Text of blanks alone answers false
// and leaves the point as it was.
bool PointSerializer::DeSerialize(const char* begin, const char* end)
{
    // Tokens fill the channels by position; missing ones stay 0.
    int values[7] = {};
    int count = 0;
    // Tokens are the pieces between runs of blanks; a short number that
    // ends at a blank or at the end is a whole token, read in one pass.
    for (const char* at = begin;;) {
        while (at != end && *at == ' ')
            ++at;
        if (at == end)
            break;
        const char* token = at;
        int value = 0;
        // `at` stays at the token's start when the number is long.
        const bool isShort = readShortInt(token, end, value, at);
        // Most numbers end at the blank after them; others end in junk
        // that the token still holds.
        if (at != end && *at != ' ')
            at = std::find(at, end, ' ');
        if (!isShort)
            value = toIntOfToken(token, at);
        if (count < 7)
            values[count] = value;
        ++count;
    }
    if (count == 0)
        return false;
    point->x.set(values[0]);
    point->y.set(values[1]);
    point->z.set(values[2]);
    // A negative pressure means none, not a huge unsigned one.
    point->pressure.set(values[3] > 0 ? static_cast<unsigned int>(values[3]) : 0);
    point->tiltX.set(values[4]);
    point->tiltY.set(values[5]);
    point->timestamp.set(static_cast<unsigned int>(values[6]));
    return true;
}

// StrokeSerializer

StrokeSerializer::StrokeSerializer(Stroke* stroke, const std::string& contextRef)
    : IXmlSerializable("trace"), stroke(stroke), contextRef(contextRef)
{}

bool StrokeSerializer::Serialize(TiXmlElement* parent)
{
    std::string text;
    for (Point& point : stroke->elements) {
        std::string sample;
        if (!PointSerializer(&point).Serialize(sample)) {
            Log("StrokeSerializer", "Serialize", "failed to serialze a node", WARNING);
            return false;
        }
        text += sample;
        text += ',';
    }
    // Takes off the comma after the last sample; an empty stroke has none to take.
    if (!text.empty())
        text.pop_back();
    TiXmlElement* element = addTextElement(parent, getName().c_str(), text.c_str());
    element->SetAttribute("contextRef", contextRef.c_str());
    return true;
}

// Samples are cut at the commas straight from the node's text, without a copy; empty pieces, as in
// "1 2,,3 4", add no point. The points go into the stroke before contextRef is checked, so after
// false the stroke may be filled and the caller has to drop it.
bool StrokeSerializer::DeSerialize(TiXmlElement* element)
{
    const TiXmlNode* first = element->FirstChild();
    if (!first)
        return false;
    const std::string& text = first->ValueStr();
    const char* const end = text.data() + text.size();
    for (const char* at = text.data();;) {
        while (at != end && *at == ',')
            ++at;
        if (at == end)
            break;
        const char* sampleEnd = static_cast<const char*>(std::memchr(at, ',', size_t(end - at)));
        if (!sampleEnd)
            sampleEnd = end;
        Point point;
        PointSerializer(&point).DeSerialize(at, sampleEnd);
        stroke->add(point);
        at = sampleEnd;
    }
    const char* reference = element->Attribute("contextRef");
    if (!reference)
        return false;
    contextRef = reference;
    return true;
}

// LayerSerializer

namespace {

// The map holds one text per type, sorted by type, so the output order does not depend on the
// order of insertion.
void writeAnnotations(const std::map<std::string, std::string>& annotations, TiXmlElement* parent)
{
    for (const auto& [type, text] : annotations)
        addTextElement(parent, "annotation", text.c_str())->SetAttribute("type", type.c_str());
}

}  // namespace

LayerSerializer::LayerSerializer(Layer* layer, int layerNumber)
    : IXmlSerializable("tracegroup"), layer(layer), layerNumber(layerNumber)
{}

bool LayerSerializer::Serialize(TiXmlElement* parent)
{
    TiXmlElement* element = addOwnElement(*this, parent);
    element->SetAttribute("id", concat("layer", intToString(layerNumber)).c_str());
    writeAnnotations(layer->annotations, element);
    // Each trace names the context that DefaultInkMLDefinitions creates.
    for (Stroke& stroke : layer->elements) {
        if (!StrokeSerializer(&stroke, "#default-context").Serialize(element)) {
            Log("LayerSerializer", "Serialize", "failed to serialze a stroke", WARNING);
            return false;
        }
    }
    return true;
}

bool LayerSerializer::DeSerialize(TiXmlElement* element)
{
    // Only ids such as "layer12" are read, here giving number 12. Another group answers true with
    // nothing read, so readDocument still adds a layer for it, an empty one.
    const char* id = element->Attribute("id");
    if (!id || std::string(id).compare(0, 5, "layer") != 0)
        return true;
    layerNumber = toInt(id + 5);
    if (cancelled)
        return false;
    // A trace that fails is left out and the others are kept. On cancel the answer is false, and
    // readDocument does not add the half-read layer.
    for (TiXmlElement* node : selectChildren(element, "trace")) {
        if (cancelled)
            return false;
        Stroke stroke;
        if (StrokeSerializer(&stroke, "none").DeSerialize(node))
            layer->add(std::move(stroke));
    }
    for (TiXmlElement* node : selectChildren(element, "annotation")) {
        if (cancelled)
            return false;
        readAnnotation(node, *layer);
    }
    return true;
}

// DocumentSerializer

void DocumentSerializer::cancel()
{
    cancelled = true;
    // The layer reader checks its own flag, so the request must be passed on to stop in the middle
    // of a layer.
    if (currentLayerSerializer)
        currentLayerSerializer->cancel();
}

namespace {

const char* const kCancelled = "reading was cancelled";

void logRead(const char* message) { Log("DocumentSerializer", "DeSerialize", message, WARNING); }

// The reason a load gives the reader, in words for the user.
const char* loadFailure(XmlLoadResult result)
{
    switch (result) {
    case XmlLoadResult::Unreadable:
        return "the file cannot be read";
    case XmlLoadResult::TooLarge:
        return "the file is larger than an ink file may be";
    case XmlLoadResult::TooDeep:
        return "its elements are nested deeper than an ink file may nest them";
    default:
        return "not well-formed XML";
    }
}

size_t strokeCount(const Document& document)
{
    size_t strokes = 0;
    for (const Layer& layer : document.elements)
        strokes += layer.size();
    return strokes;
}

}  // namespace

bool DocumentSerializer::DeSerialize(const char* path, InkMLDefinitions* definitions)
{
    failure.clear();
    TiXmlDocument xml;
    XmlLoadResult result = loadXmlFile(path ? path : "", xml);
    // Asked before the load's result, so a cancelled read is reported as cancelled even when the
    // load failed too.
    if (cancelled) {
        failure = kCancelled;
        return false;
    }
    return checkLoad(result) && readDocument(xml, definitions);
}

// A file that is too large or nested too deep gets two log lines, its own and the general one, but
// one reason in failure.
bool DocumentSerializer::checkLoad(XmlLoadResult result)
{
    switch (result) {
    case XmlLoadResult::Loaded:
        return true;
    case XmlLoadResult::TooLarge:
        logRead("document exceeds the size limit");
        break;
    case XmlLoadResult::TooDeep:
        logRead("document exceeds the nesting limit");
        break;
    default:
        break;
    }
    logRead("failed to load document from file ");
    failure = loadFailure(result);
    return false;
}

bool DocumentSerializer::DeSerializeText(const std::string& text, InkMLDefinitions* definitions)
{
    failure.clear();
    TiXmlDocument xml;
    XmlLoadResult result = loadXmlText(text, xml);
    if (cancelled) {
        failure = kCancelled;
        return false;
    }
    return checkLoad(result) && readDocument(xml, definitions);
}

bool DocumentSerializer::readDocument(TiXmlDocument& xml, InkMLDefinitions* definitions)
{
    TiXmlElement* ink = findInkElement(xml);
    if (!ink) {
        logRead("invalid doc format - no ink tag found ");
        failure = "no \"ink\" element: not an InkML file";
        return false;
    }
    // The program's own files name no namespace; their definitions are read
    // in the program's form, which a standard file's do not follow.
    const bool standardNamespace = inInkMLNamespace(ink);
    // The result is not looked at: definitions that cannot be read do not stop the traces from
    // being read.
    if (definitions && !standardNamespace) {
        TiXmlNode* node = ink->FirstChild("definitions");
        definitions->DeSerialize(node ? node->ToElement() : nullptr);
    }
    InkReadCount count;
    // Without "tracegroup" children the program's own reading finds no
    // trace, so a file without them is read in the standard form.
    if (standardNamespace || !ink->FirstChildElement("tracegroup")) {
        if (!readStandardInk(ink, *document, cancelled, count)) {
            failure = kCancelled;
            return false;
        }
    } else {
        // The document may already hold strokes, so only the growth counts as read: 3 before and 5
        // after means 2.
        const size_t strokesBefore = strokeCount(*document);
        for (TiXmlElement* node : selectChildren(ink, "tracegroup")) {
            if (cancelled) {
                failure = kCancelled;
                return false;
            }
            Layer layer;
            LayerSerializer reader(&layer, 0);
            // Lets cancel() reach the reader while it works. The pointer is cleared right after
            // the call, because the reader lives only for this pass of the loop and cancel() would
            // otherwise follow a dangling pointer.
            currentLayerSerializer = &reader;
            bool read = reader.DeSerialize(node);
            currentLayerSerializer = nullptr;
            if (read)
                document->add(std::move(layer));
        }
        for (TiXmlElement* node : selectChildren(ink, "annotation")) {
            if (cancelled) {
                failure = kCancelled;
                return false;
            }
            readAnnotation(node, *document);
        }
        count.traces = countTraceElements(ink);
        count.read = strokeCount(*document) - strokesBefore;
    }
    // Traces that are all dropped leave nothing of the drawing: that is a
    // failed read, not an empty document.
    if (count.traces > 0 && count.read == 0) {
        logRead("no trace could be read");
        failure = count.traces == 1 ? std::string("its one trace could not be read")
                                    : "none of its " + std::to_string(count.traces) + " traces could be read";
        return false;
    }
    // Also reached by a file without any trace, which counts as an empty document, and by one that
    // lost only some of its traces.
    document->loaded.set(true);
    return true;
}

namespace {

// Permission bits for a new file: those of the file it replaces, else the
// usual ones for a document.
mode_t permissionsFor(const std::string& path)
{
    struct stat info;
    // The mask removes the file type bits: 0100640 becomes 0640. A target that is missing or not a
    // regular file gets 0644.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return 0644;
}

// Prints the XML into a scratch file beside the target and renames it over
// the target once complete.
bool saveReplacing(TiXmlDocument& xml, const std::string& path)
{
    std::string scratch;
    // A file beside the target is on the same file system, where rename can swap it in as a single
    // step.
    kyOS::FileDescriptor fd = kyOS::openScratchBeside(path, permissionsFor(path), scratch);
    if (!fd.isOpen())
        return false;
    FILE* file = ::fdopen(fd.get(), "w");
    if (!file) {
        // No stream was made, so fd still owns the descriptor here.
        fd.close();
        ::unlink(scratch.c_str());
        return false;
    }
    const int descriptor = fd.release();  // the stream owns it from here
    // The order matters: SaveFile writes to the stream, fflush hands its buffer to the system and
    // fsync asks for it to reach the disk, all before the rename. Otherwise a crash could leave
    // the target's name on an incomplete file.
    bool written = xml.SaveFile(file) && std::fflush(file) == 0 && ::fsync(descriptor) == 0;
    // fclose stands first so that it runs even after a failed write; its own failure counts too.
    written = std::fclose(file) == 0 && written;
    // Until the rename succeeds the old target is untouched, so a failure costs only the scratch
    // file.
    if (!written || std::rename(scratch.c_str(), path.c_str()) != 0) {
        ::unlink(scratch.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool DocumentSerializer::Serialize(const char* path, InkMLDefinitions* definitions)
{
    TiXmlDocument xml;
    // The XML document takes ownership of the declaration and deletes it.
    xml.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* ink = addElement(&xml, "ink");
    if (definitions)
        definitions->Serialize(ink);
    writeAnnotations(document->annotations, ink);
    // Layers are numbered from 0 in document order, so the first becomes "layer0", with the prefix
    // that LayerSerializer::DeSerialize asks for.
    int number = 0;
    for (Layer& layer : document->elements) {
        if (!LayerSerializer(&layer, number++).Serialize(ink)) {
            Log("DocumentSerializer", "Serialize", "failed to serialze a layer", WARNING);
            return false;
        }
    }
    // A null path is noticed only here, after the tree was built, and answers false without
    // writing a file.
    return path && saveReplacing(xml, path);
}

}  // namespace Epos
