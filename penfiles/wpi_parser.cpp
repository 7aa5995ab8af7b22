/*
 * Turns the bytes of a pen file into layers, strokes and points. parseBytes reads the descriptor,
 * then takes one tag at a time: unknown packets are skipped, known ones go to parsePacket.
 * Pressure, tilt and time readings stay in the parser and are copied into each point that follows,
 * while status packets only set flags in the Grouping state, which placePoint consults when the
 * next coordinate arrives. A packet cut off by the end of the data ends the parse successfully; a
 * malformed known packet makes it fail.
 */
#include "penfiles/wpi_parser.h"

#include "penfiles/bounded_file_read.h"
#include "penfiles/epos_log.h"
#include "penfiles/epos_text_converter.h"

#include <utility>

namespace Epos {

namespace {

void logParse(const char* message) { Log("WpiParser", "parse", message, SEVERE); }

// The fixed total length of a known tag, 0 for any other.
int knownLength(unsigned char tag)
{
    // These values must agree with the lengths passed to the packet constructors, because
    // isTruncated relies on them before a packet is read.
    switch (tag) {
    case TagFileDescriptor:
    case TagCoordinate:
    case TagPressure:
    case TagTilt:
    case TagTimestamp:
        return 6;
    case TagPhysicalParams:
    case TagFileDateTime:
        return 9;
    case TagStatus:
        return 3;
    default:
        return 0;
    }
}

// A packet whose length byte is right (or missing) but whose bytes run past
// the end: it holds no usable data.
bool isTruncated(const ByteReader& stream, int length)
{
    // The tag is already consumed, so a 6-byte packet needs 5 more bytes. With only 06 00 64 left
    // it counts as truncated; with 07 00 64 the length is wrong, so the packet's own reader
    // rejects it.
    size_t needed = static_cast<size_t>(length) - 1;
    if (stream.remaining() >= needed)
        return false;
    return stream.atEnd() || decodePacketLength(stream.peek()) == length;
}

// Skips a packet of a kind this reader does not know, by its length byte;
// false when the packet runs past the end.
bool skipUnknownPacket(ByteReader& stream)
{
    if (stream.atEnd()) {
        logParse("truncated packet dropped");
        return false;
    }
    int length = decodePacketLength(stream.read());
    // Only the tag and length byte are dropped here, and parsing goes on with the next byte as a
    // tag.
    if (length == 0) {
        logParse("packet length is invlaid");
        return true;
    }
    // The length counts the tag and the length byte: a length of 1 moves
    // back onto the length byte, which is then read as the next tag.
    if (length == 1) {
        stream.back();
        return true;
    }
    // Tag and length byte are both consumed: a length byte of 0x0A means 8 more bytes. Lengths 0
    // and 1 have returned above, so the subtraction cannot wrap.
    if (stream.remaining() < static_cast<size_t>(length) - 2) {
        logParse("truncated packet dropped");
        return false;
    }
    stream.skip(static_cast<size_t>(length) - 2);
    return true;
}

}  // namespace

WpiParser::WpiParser(const char* path) : m_path(path ? path : ""), m_document(new WpiDocument)
{
    // The result is dropped here; callers learn of a failure from the document's `loaded` or the
    // log.
    parse(m_path.c_str());
}

WpiParser::WpiParser(const char16_t* path) : m_document(new WpiDocument)
{
    TextConverter converted(path);
    const char* narrow = converted.narrow();
    m_path = narrow ? narrow : "";
}

bool WpiParser::parse()
{
    parse(m_path.c_str());
    return m_document->loaded.get();
}

bool WpiParser::parse(const char* path)
{
    std::string bytes;
    switch (readBoundedFile(path ? path : "", kWpiMaxFileSize, bytes)) {
    case FileReadResult::Unreadable:
        logParse((std::string("file not found") + (path ? path : "")).c_str());
        return false;
    case FileReadResult::TooLarge:
        logParse("file too large");
        return false;
    case FileReadResult::Read:
        break;
    }
    return parseBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// On failure, points placed so far stay in the document, but this call does not set `loaded`.
bool WpiParser::parseBytes(const uint8_t* data, size_t size)
{
    ByteReader stream(data, size);
    if (!m_document->fileDescriptor.readFromStream(stream)) {
        logParse("invalid file descriptor");
        return false;
    }
    // Grouping starts afresh with each call, whereas the document and the last readings belong to
    // the parser and carry over.
    Grouping state;
    while (!stream.atEnd()) {
        unsigned char tag = stream.read();
        int length = knownLength(tag);
        if (length == 0) {
            if (!skipUnknownPacket(stream))
                break;
            continue;
        }
        // A second descriptor is exempt, so that it is reported as an error even when it is cut
        // short.
        if (tag != TagFileDescriptor && isTruncated(stream, length)) {
            logParse("truncated packet dropped");
            break;
        }
        if (!parsePacket(tag, stream, state))
            return false;
    }
    // Also reached by the breaks above: a truncated tail still counts as loaded.
    m_document->loaded.set(true);
    return true;
}

bool WpiParser::parsePacket(unsigned char tag, ByteReader& stream, Grouping& state)
{
    WpiDocument& document = *m_document.get();
    switch (tag) {
    case TagFileDescriptor:
        logParse("multipe file descriptors found");
        return false;
    case TagPhysicalParams:
        if (!document.physicalParams.readFromStream(stream)) {
            logParse("failed to parse file physical parameters");
            return false;
        }
        return true;
    case TagFileDateTime:
        if (!document.fileDateTime.readFromStream(stream)) {
            logParse("failed to parse file date");
            return false;
        }
        return true;
    case TagCoordinate: {
        CoordinatePoint coordinate;
        if (!coordinate.readFromStream(stream)) {
            logParse("failed to parse coordinate");
            return false;
        }
        // Repeated positions add no point. Exact comparison works because equal raw values give
        // equal doubles. The starting 0, 0 never swallows a first coordinate, since y = (raw +
        // 2.5) / 5 cannot be 0 for a whole raw value.
        if (coordinate.x != state.lastX || coordinate.y != state.lastY) {
            state.lastX = coordinate.x;
            state.lastY = coordinate.y;
            placePoint(coordinate, state);
        }
        return true;
    }
    case TagPressure:
        if (!m_pressure.readFromStream(stream)) {
            logParse("failed to parse pressure value");
            return false;
        }
        // A reading may come after the coordinate that opens a stroke, so it is written back while
        // that point is still alone. Later points keep what they were given.
        if (Point* first = strokeFirstPoint())
            first->pressure.set(currentPressure());
        return true;
    case TagTilt:
        if (!m_tilt.readFromStream(stream)) {
            logParse("failed to parse tilt value");
            return false;
        }
        if (Point* first = strokeFirstPoint()) {
            first->tiltX.set(m_tilt.x);
            first->tiltY.set(m_tilt.y);
        }
        return true;
    case TagTimestamp:
        if (!m_timestamp.readFromStream(stream)) {
            logParse("failed to parse timestamp");
            return false;
        }
        if (Point* first = strokeFirstPoint())
            first->timestamp.set(m_timestamp.value);
        return true;
    case TagStatus: {
        Status status;
        if (!status.readFromStream(stream)) {
            logParse("failed to parse status change");
            return false;
        }
        applyStatus(status.status, state);
        return true;
    }
    default:
        return true;
    }
}

unsigned int WpiParser::currentPressure() const
{
    // A negative reading of the signed pressure algorithm means no pressure.
    return m_pressure.value > 0 ? static_cast<unsigned int>(m_pressure.value) : 0;
}

Point WpiParser::currentPoint(double x, double y) const
{
    return Point(x, y, 0.0, currentPressure(), m_tilt.x, m_tilt.y, m_timestamp.value);
}

void WpiParser::placePoint(const CoordinatePoint& coordinate, Grouping& state)
{
    WpiDocument& document = *m_document.get();
    Point point = currentPoint(coordinate.x, coordinate.y);
    if (state.startNewLayer || document.elements.empty()) {
        Stroke stroke;
        stroke.add(point);
        Layer layer;
        layer.add(std::move(stroke));
        document.add(std::move(layer));
        // The new layer already holds its first stroke, so both flags are cleared; otherwise the
        // next point would open another stroke.
        state.startNewLayer = false;
        state.startNewStroke = false;
        return;
    }
    Layer& layer = document.elements.back();
    if (state.startNewStroke || layer.elements.empty()) {
        state.startNewStroke = false;
        Stroke stroke;
        stroke.add(point);
        layer.add(std::move(stroke));
        document.updateBounds(layer);
        return;
    }
    Stroke& stroke = layer.elements.back();
    stroke.add(point);
    // The stroke grew in place, so bounds are passed on from the inside out: the layer must be up
    // to date before the document takes its bounds.
    layer.updateBounds(stroke);
    document.updateBounds(layer);
}

// The pointer refers into the stroke's container, so use it before another point is added.
Point* WpiParser::strokeFirstPoint()
{
    WpiDocument& document = *m_document.get();
    if (document.elements.empty() || document.elements.back().elements.empty())
        return nullptr;
    Stroke& stroke = document.elements.back().elements.back();
    return stroke.size() == 1 ? &stroke.elements.front() : nullptr;
}

void WpiParser::applyStatus(unsigned char status, Grouping& state)
{
    // This bit wins over 0x01: 0x81 asks for a new layer and leaves penDown as it was. Layers and
    // strokes are opened only by the next placed point, so repeated status packets create no empty
    // ones.
    if (status & 0x80) {
        m_pressure.value = 0;
        m_tilt.x = 0;
        m_tilt.y = 0;
        state.startNewLayer = true;
        state.startNewStroke = true;
    } else if (status & 0x01) {
        // Only the change from up to down starts a stroke; a repeated pen-down keeps the current
        // stroke and readings. The timestamp is not reset in either case.
        if (!state.penDown) {
            m_pressure.value = 0;
            m_tilt.x = 0;
            m_tilt.y = 0;
            state.startNewStroke = true;
        }
        state.penDown = true;
    } else {
        // Lifting the pen does not itself split the stroke; that waits for the next pen-down.
        state.penDown = false;
    }
}

}  // namespace Epos
