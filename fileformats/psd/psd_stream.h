#pragma once
// PsdStream: the parser of Photoshop documents ("8BPS", version 1, and
// version 2, the large document format, whose lengths must still fit the
// 32-bit fields kept here). Opening
// reads the header, the colour mode data, the image resources and the layer
// records; channel planes and the merged image are decoded on request.
// Every length read from the file is checked against the bytes that are
// really there, so a damaged file fails instead of driving an allocation.
#include "foundation/files/file_descriptor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PsdResolutionInfo {
    std::uint32_t horizontal = 0;  // 16.16 fixed point
    std::uint16_t horizontalUnit = 0;
    std::uint16_t widthUnit = 0;
    std::uint32_t vertical = 0;
    std::uint16_t verticalUnit = 0;
    std::uint16_t heightUnit = 0;
};

struct PsdVersionInfo {
    std::uint32_t version = 0;
    bool hasMergedData = false;
    std::u16string writerName;
    std::u16string readerName;
    std::uint32_t fileVersion = 0;
};

struct PsdImageResource {
    std::uint16_t id = 0;
    std::string name;
    std::vector<std::uint8_t> data;
};

struct PsdHeader {
    // 1 for a document, 2 for a large document (PSB): section and channel
    // lengths of 8 bytes, row counts of 4.
    std::uint16_t version = 1;
    std::uint16_t channels = 0;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::uint16_t depth = 0;
    std::uint16_t mode = 0;
    std::vector<std::uint8_t> colourModeData;
    bool hasResolution = false;
    PsdResolutionInfo resolution;
    bool hasTargetLayer = false;
    std::int16_t targetLayer = 0;
    bool hasVersionInfo = false;
    PsdVersionInfo versionInfo;
    std::vector<PsdImageResource> resources;
    int layerCount = 0;

    float horizontalResolution() const { return hasResolution ? float(resolution.horizontal) / 65536.0f : 0.0f; }
    float verticalResolution() const { return hasResolution ? float(resolution.vertical) / 65536.0f : 0.0f; }
    int resolutionUnit() const { return hasResolution ? resolution.horizontalUnit : 0; }
};

struct PsdChannelInfo {
    std::int16_t id = 0;  // -1 transparency, 0 red, 1 green, 2 blue, -2 user mask
    std::uint32_t length = 0;
};

struct PsdLayerMask {
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    // The value outside the box.
    std::uint8_t defaultColour = 0;
    // Bit 1 disabled, bit 2 inverted when blending.
    std::uint8_t flags = 0;
};

// The sides of a mask's box; 0 for a box that is empty, turned over or
// larger than any image the reader builds.
std::size_t psdMaskWidth(const PsdLayerMask& mask);
std::size_t psdMaskHeight(const PsdLayerMask& mask);

struct PsdExtraBlock {
    char signature[4];
    char key[4];
    std::vector<std::uint8_t> data;
};

struct PsdLayerRecord {
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    // Never negative and within the paint core's image limits.
    std::int32_t width = 0, height = 0;
    std::int64_t area = 0;
    std::vector<PsdChannelInfo> channels;
    char blendSignature[4] = {'8', 'B', 'I', 'M'};
    char blendKey[4] = {'n', 'o', 'r', 'm'};
    std::uint8_t opacity = 255;
    std::uint8_t clipping = 0;
    // Bit 0 transparency protected, bit 1 hidden.
    std::uint8_t flags = 0x28;
    std::uint8_t filler = 0;
    std::uint32_t extraLength = 0;
    std::uint32_t maskLength = 0;
    PsdLayerMask mask;
    std::uint32_t blendingRangesLength = 0;
    std::vector<std::uint32_t> blendingRanges;  // grey source, destination, then pairs per channel
    std::string name;                           // UTF-8 when it came from "luni"
    std::vector<PsdExtraBlock> extraBlocks;
    std::uint32_t sectionType = 0, sectionSignature = 0, sectionBlendKey = 0;
    std::uint32_t layerId = 0;
    std::uint8_t colourTag = 0;

    // 0 .. 22 for the known keys ("norm" 0, "mul " 1, "scrn" 8, "over" 10,
    // "lddg" 17, ...), 23 for any other.
    int blendIndex() const;
};

class PsdStream {
public:
    enum Error { None = 0, OutOfMemory = 2, CannotOpen = 3, NotPsd = 5, NoStream = 8 };

    // Never null for a name; the stream carries CannotOpen or NotPsd when the
    // file is not a readable PSD or PSB.
    static PsdStream* open(const std::string& utf8Path);
    static void close(PsdStream* stream);
    static int error(const PsdStream* stream) { return stream ? stream->m_error : NoStream; }
    static const PsdHeader* header(const PsdStream* stream) { return stream ? &stream->m_header : nullptr; }
    static const PsdLayerRecord* layerRecord(const PsdStream* stream, int index);
    // One channel plane of a record, rows top first, into size bytes;
    // 16-bit samples big-endian.
    static bool readChannel(PsdStream* stream, int record, int channel, std::uint8_t* destination, std::size_t size);
    // The merged image, channel after channel, into size bytes (16-bit
    // samples big-endian); the channels that do not fit are not decoded.
    static bool readMergedImage(PsdStream* stream, int width, int height, std::uint8_t* destination, std::size_t size);
    // Whether the file holds what decoding the merged image into size bytes
    // needs before any of it is decoded (the raw bytes, the row-count
    // table, some compressed data): checked before the caller allocates.
    static bool mergedImageFits(PsdStream* stream, int width, int height, std::size_t size);

    std::uint64_t layerSectionLength = 0;
    std::uint64_t layerInfoLength = 0;
    std::vector<PsdLayerRecord> layers;
    std::uint64_t channelDataOffset = 0;
    std::vector<std::uint8_t> globalMask;
    std::uint64_t mergedImageOffset = 0;

private:
    PsdStream() = default;
    ~PsdStream();
    bool parse();
    bool parseResources();
    bool parseLayerSection();
    bool parseLayerInfo(std::uint64_t end);
    bool parseLayerRecord(PsdLayerRecord& record, std::uint64_t end);
    bool parseExtraBlocks(PsdLayerRecord& record, std::uint64_t end);

    kyOS::FileDescriptor m_file;
    std::uint64_t m_size = 0;
    // Where the next part of the file is read: each parsing step starts
    // where the one before it stopped.
    std::uint64_t m_position = 0;
    int m_error = None;
    PsdHeader m_header;
};

// Closes the stream when it goes out of scope.
struct PsdStreamCloser {
    void operator()(PsdStream* stream) const { PsdStream::close(stream); }
};
using PsdStreamHandle = std::unique_ptr<PsdStream, PsdStreamCloser>;
