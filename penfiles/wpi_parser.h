#pragma once
// Reads a WPI pen file into a document: coordinates become points, grouped
// into strokes by pen-down changes and into layers by new-layer changes.
#include "penfiles/epos_region.h"
#include "penfiles/epos_shared_pointer.h"
#include "penfiles/wpi_packets.h"

#include <cstdint>
#include <string>

namespace Epos {

class WpiDocument : public Document {
public:
    FileDescriptor fileDescriptor;
    PhysicalParams physicalParams;
    FileDateTime fileDateTime;
};

// Larger files are refused: the document they would make grows with them.
constexpr uint64_t kWpiMaxFileSize = 64ull << 20;

class WpiParser {
public:
    // Parses the file at once; the document's `loaded` tells the outcome.
    explicit WpiParser(const char* path);
    // Only stores the path.
    explicit WpiParser(const char16_t* path);
    WpiParser(const WpiParser&) = delete;
    WpiParser& operator=(const WpiParser&) = delete;

    // True when the end of the file was reached without error.
    bool parse(const char* path);
    // Parses the stored path; answers the document's `loaded`.
    bool parse();
    // The file's bytes, already in memory.
    bool parseBytes(const uint8_t* data, size_t size);

    SharedPointer<WpiDocument>& document() { return m_document; }

private:
    struct Grouping {
        double lastX = 0.0;
        double lastY = 0.0;
        bool penDown = false;
        bool startNewLayer = true;
        bool startNewStroke = true;
    };

    bool parsePacket(unsigned char tag, ByteReader& stream, Grouping& state);
    void placePoint(const CoordinatePoint& coordinate, Grouping& state);
    // The last stroke when it holds exactly its first point, else null.
    Point* strokeFirstPoint();
    void applyStatus(unsigned char status, Grouping& state);
    unsigned int currentPressure() const;
    Point currentPoint(double x, double y) const;

    std::string m_path;
    PressureData m_pressure;
    TiltData m_tilt;
    TimestampData m_timestamp;
    SharedPointer<WpiDocument> m_document;
};

}  // namespace Epos
