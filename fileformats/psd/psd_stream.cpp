/*
 * Parses a Photoshop file into header, image resources and layer records, and decodes single
 * channels or the merged image on request. open runs the parsers in the order of the file's
 * sections; of the pixel data they note just offsets and lengths, and readChannel and
 * readMergedImage fetch the data later. Every Reader made on a stream moves the stream's one
 * position, so a parser carries on where the last one stopped, while the pixel readers seek first.
 * For that reason two threads must not use one stream at the same time. Reader::block compares a
 * length from the file with the end of its section before it sizes a buffer.
 */
#include "fileformats/psd/psd_stream.h"

#include "fileformats/psd/pack_bits.h"
#include "foundation/strings/istring.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// n bytes at offset, however many reads the system needs for them; false
// when the file ends first or a read fails.
bool readAt(int file, void* out, std::uint64_t n, std::uint64_t offset)
{
    auto* to = static_cast<std::uint8_t*>(out);
    for (std::uint64_t done = 0; done < n;) {
        // pread may deliver less than asked, so the loop goes on from done; 0 means the end of the
        // file, and a call interrupted by a signal is repeated. The descriptor's own offset is not
        // used, which leaves the Reader's position as the one that counts.
        const ssize_t got = ::pread(file, to + done, std::size_t(n - done), off_t(offset + done));
        if (got > 0)
            done += std::uint64_t(got);
        else if (got == 0 || errno != EINTR)
            return false;
    }
    return true;
}

// Big-endian reads that report short reads, from the stream's position
// onwards: a read or a seek moves that position for the next reader.
class Reader {
public:
    // The position is held by reference: a new Reader starts where the previous one on the same
    // stream stopped.
    Reader(const kyOS::FileDescriptor& file, std::uint64_t size, std::uint64_t& position)
        : m_file(file.get()), m_size(size), m_position(position)
    {}

    std::uint64_t position() const { return m_position; }
    // Cannot wrap below zero, because seek and bytes do not let the position pass the size.
    std::uint64_t left() const { return m_size - m_position; }
    // The end of the file itself is a valid target. A refused seek leaves the position where it
    // was.
    bool seek(std::uint64_t to)
    {
        if (to > m_size)
            return false;
        m_position = to;
        return true;
    }
    bool bytes(void* out, std::uint64_t n)
    {
        // On failure the position stays put, though out may be partly written.
        if (n > left() || !readAt(m_file, out, n, m_position))
            return false;
        m_position += n;
        return true;
    }
    // n bytes, but never more than lie before end.
    bool block(std::vector<std::uint8_t>& out, std::uint64_t n, std::uint64_t end)
    {
        // The order of the tests matters: the position must be known to lie before end ahead of
        // the unsigned subtraction, which would otherwise wrap to a huge number. The buffer grows
        // only after the length has passed.
        if (end > m_size || m_position > end || n > end - m_position)
            return false;
        out.resize(std::size_t(n));
        return bytes(out.data(), n);
    }
    template <typename T>
    bool number(T& value)
    {
        std::uint8_t b[sizeof(T)];
        if (!bytes(b, sizeof b))
            return false;
        std::uint64_t v = 0;
        // The highest byte comes first: 01 02 gives 258. The cast to T then restores the sign of
        // signed fields, so FF FE read as a 16-bit signed number is -2.
        for (std::uint8_t x : b)
            v = v << 8 | x;
        value = T(v);
        return true;
    }
    // A length of 4 bytes, or of 8 in a large document.
    bool length(std::uint64_t& value, bool large)
    {
        if (large)
            return number(value);
        // Read into a 32-bit variable first, because number takes as many bytes from the file as
        // its argument is wide.
        std::uint32_t shorter = 0;
        const bool ok = number(shorter);
        value = shorter;
        return ok;
    }
    // True when the next four bytes are the tag; the position is kept.
    bool peekTag(const char* tag, std::uint64_t end)
    {
        char b[4];
        // Fewer than four bytes before end is a plain "no", which lets the block loops finish
        // normally at the end of their section.
        if (m_position + 4 > std::min(end, m_size))
            return false;
        const std::uint64_t at = m_position;
        const bool same = bytes(b, 4) && std::memcmp(b, tag, 4) == 0;
        // The comparison moved the position by four; it is put back because callers read the tag
        // again as part of the block.
        seek(at);
        return same;
    }

private:
    int m_file;
    std::uint64_t m_size;
    std::uint64_t& m_position;
};

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    // The bytes are widened before the shift: as a plain int, a value from 128 up shifted by 24
    // would not fit.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }

// Blocks are padded to an even length: 5 becomes 6, and 6 stays 6.
std::uint64_t evenLength(std::uint64_t n) { return n + (n & 1u); }

// count UTF-16 units (big-endian) at p, if they lie within the data.
bool utf16At(const std::vector<std::uint8_t>& data, std::size_t& at, std::u16string& text)
{
    // The size is tested first, since size() - 4 would wrap for shorter data. On success at stands
    // behind the text, so that calls can be chained for texts that follow one another.
    if (data.size() < 4 || at > data.size() - 4)
        return false;
    const std::uint64_t count = bigEndian32(&data[at]);
    at += 4;
    // The count is held in 64 bits, so doubling even the largest 32-bit value does not overflow
    // before the comparison.
    if (count * 2 > data.size() - at)
        return false;
    text.resize(std::size_t(count));
    for (std::size_t i = 0; i < count; ++i, at += 2)
        text[i] = char16_t(bigEndian16(&data[at]));
    return true;
}

std::string utf8Of(const std::u16string& text)
{
    if (text.empty())
        return std::string();
    return kyString::IString(text.data(), unsigned(text.size())).asUTF8();
}

// Inflates the zlib data into at most limit bytes of the destination.
bool inflateInto(const std::uint8_t* source, std::size_t size, std::uint8_t* destination, std::size_t limit)
{
    z_stream z;
    // Zeroed allocator fields make zlib use its own default memory functions.
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(source);
    // zlib counts in its own uInt, so larger sizes are capped before the cast and not cut to their
    // low bits.
    z.avail_in = uInt(std::min<std::size_t>(size, 0xFFFFFFFFu));
    z.next_out = destination;
    z.avail_out = uInt(std::min<std::size_t>(limit, 0xFFFFFFFFu));
    // One call is enough, as input and output are handed over whole. Z_OK, where the stream has
    // not ended yet, also counts as success, so data that would inflate beyond limit deliver their
    // first limit bytes.
    const int result = inflate(&z, Z_SYNC_FLUSH);
    // Called whatever inflate returned, because it frees the decoder's state.
    const bool ended = inflateEnd(&z) == Z_OK;
    return (result == Z_OK || result == Z_STREAM_END) && ended;
}

// Undoes the horizontal delta prediction over rows of width samples; 16-bit
// samples stay big-endian, as the other codes deliver them.
void undoPrediction(std::uint8_t* data, std::size_t size, std::size_t width, bool sixteenBit)
{
    // With a width of 0 the row loops would not advance and would not end.
    if (width == 0)
        return;
    if (!sixteenBit) {
        // The first sample of a row is stored whole, the others as the difference from their left
        // neighbour, modulo 256: 10, 5, 250 becomes 10, 15, 9. An incomplete last row is left as
        // it is.
        for (std::size_t row = 0; row + width <= size; row += width)
            for (std::size_t x = 1; x < width; ++x)
                data[row + x] = std::uint8_t(data[row + x] + data[row + x - 1]);
        return;
    }
    for (std::size_t row = 0; row + width <= size / 2; row += width)
        for (std::size_t x = 1; x < width; ++x) {
            std::uint8_t* at = data + 2 * (row + x);
            // The sum is formed over both bytes so that a carry reaches the high one: 0x00FF plus
            // 0x0001 gives 0x0100. Adding byte by byte would lose it.
            const unsigned sum = (unsigned(at[0]) << 8 | at[1]) + (unsigned(at[-2]) << 8 | at[-1]);
            at[0] = std::uint8_t(sum >> 8);
            at[1] = std::uint8_t(sum);
        }
}

// Extra blocks whose length takes 8 bytes in a large document.
bool hasLongLength(const char* key)
{
    // Reading the wrong width for a length would shift everything after it, so a key in this table
    // decides how parseExtraBlocks reads the block's length.
    static const char* const keys[] = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                       "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD"};
    for (const char* k : keys)
        if (std::memcmp(key, k, 4) == 0)
            return true;
    return false;
}

// The byte counts of PackBits rows: 2 bytes each, 4 in a large document.
std::vector<std::uint32_t> rowCounts(const std::uint8_t* table, std::size_t rows, bool large)
{
    // The table must hold rows entries of the chosen width; both callers make sure of that first.
    std::vector<std::uint32_t> counts(rows);
    for (std::size_t i = 0; i < rows; ++i)
        counts[i] = large ? bigEndian32(table + 4 * i) : bigEndian16(table + 2 * i);
    return counts;
}

// Rows packed with PackBits, their byte counts first (as the caller read
// them), decoded one after another into the destination.
bool unpackRows(const std::vector<std::uint32_t>& counts, const std::uint8_t* data, std::size_t size,
                std::uint8_t* destination, std::size_t capacity)
{
    // at runs through the packed data and written through the destination. Both carry over from
    // row to row, so the rows land without gaps.
    std::size_t at = 0, written = 0;
    for (std::uint32_t count : counts) {
        // at does not exceed size, so the subtraction cannot wrap; a row reaching past the data
        // ends the decoding.
        if (count > size - at)
            return false;
        if (!unpackBitsRow(data + at, count, destination, capacity, &written))
            return false;
        at += count;
    }
    return true;
}

// The side limit holds for layer boxes and mask boxes, the pixel limit for layer boxes. A layer of
// 30000 by 30000 passes the first but fails the second with its 900000000 pixels.
constexpr std::int64_t kMaxSide = 30000;
constexpr std::int64_t kMaxPixels = 40960000;

}  // namespace

std::size_t psdMaskWidth(const PsdLayerMask& mask)
{
    // The difference of two 32-bit corners may need 33 bits. A reversed, empty or too wide box
    // comes out as 0, which users of the mask treat as having no pixels.
    const std::int64_t width = std::int64_t(mask.right) - mask.left;
    return width > 0 && width <= kMaxSide ? std::size_t(width) : 0;
}

std::size_t psdMaskHeight(const PsdLayerMask& mask)
{
    const std::int64_t height = std::int64_t(mask.bottom) - mask.top;
    return height > 0 && height <= kMaxSide ? std::size_t(height) : 0;
}

int PsdLayerRecord::blendIndex() const
{
    // The place in this table is the result, "norm" being 0 and "mul " 1, so the order must be
    // kept and the 23 below must match the number of keys. Shorter keys are filled up with spaces
    // to four letters.
    static const char* const keys[] = {"norm", "mul ", "dark", "diff", "smud", "hLit", "div ", "lite",
                                       "scrn", "idiv", "over", "hue ", "sat ", "lum ", "colr", "diss",
                                       "sLit", "lddg", "vLit", "lbrn", "lLit", "pLit", "hMix"};
    for (int i = 0; i < 23; ++i)
        if (std::memcmp(blendKey, keys[i], 4) == 0)
            return i;
    // One past the last index stands for a key that is not in the table.
    return 23;
}

PsdStream::~PsdStream() = default;

// Null is returned just when the stream itself cannot be allocated. In other cases of failure the
// caller gets a stream with an error set, which has to be closed like a good one.
PsdStream* PsdStream::open(const std::string& utf8Path)
{
    auto* stream = new (std::nothrow) PsdStream;
    if (!stream)
        return nullptr;
    struct stat status;
    // O_CLOEXEC keeps the descriptor from being inherited by programs the process starts.
    stream->m_file = kyOS::FileDescriptor(::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC));
    // Directories, pipes and devices are turned away: the size from fstat and the reads at an
    // offset rely on a regular file.
    if (!stream->m_file.isOpen() || ::fstat(stream->m_file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        stream->m_error = CannotOpen;
        return stream;
    }
    stream->m_size = std::uint64_t(status.st_size);
    // What was parsed before the failure stays in the stream, but the pixel readers refuse a
    // stream with an error set.
    if (!stream->parse())
        stream->m_error = NotPsd;
    return stream;
}

void PsdStream::close(PsdStream* stream) { delete stream; }

const PsdLayerRecord* PsdStream::layerRecord(const PsdStream* stream, int index)
{
    if (!stream || index < 0 || std::size_t(index) >= stream->layers.size())
        return nullptr;
    return &stream->layers[std::size_t(index)];
}

bool PsdStream::parse()
{
    // The section parsers called at the end make Readers of their own on the same position, so
    // they continue exactly behind what is read here, and their order cannot be changed.
    Reader in(m_file, m_size, m_position);
    char signature[4];
    std::uint16_t version = 0;
    std::uint8_t reserved[6];
    // Version 2 is the large-document form, in which many lengths take 8 bytes and row counts 4.
    if (!in.bytes(signature, 4) || std::memcmp(signature, "8BPS", 4) != 0 || !in.number(version) ||
        (version != 1 && version != 2))
        return false;
    PsdHeader& h = m_header;
    h.version = version;
    std::uint32_t colourModeLength = 0;
    // The chain reads the fields in file order, rows before columns, and stops at the first one
    // that fails. Reordering the terms would mix up the fields.
    if (!in.bytes(reserved, 6) || !in.number(h.channels) || !in.number(h.rows) || !in.number(h.columns) ||
        !in.number(h.depth) || !in.number(h.mode) || !in.number(colourModeLength) ||
        !in.block(h.colourModeData, colourModeLength, m_size))
        return false;
    return parseResources() && parseLayerSection();
}

bool PsdStream::parseResources()
{
    Reader in(m_file, m_size, m_position);
    std::uint32_t length = 0;
    if (!in.number(length) || length > in.left())
        return false;
    const std::uint64_t end = in.position() + length;
    // Stops at the first four bytes that are not the tag; the seek at the end then skips whatever
    // is left of the section.
    while (in.peekTag("8BIM", end)) {
        PsdImageResource resource;
        std::uint8_t nameLength = 0;
        std::uint32_t size = 0;
        char tag[4];
        std::vector<std::uint8_t> name;
        // The length byte and the name together fill an even number of bytes: a name of 4 is read
        // with 4 + 5 % 2 = 5 bytes, one of 3 with 3 + 4 % 2 = 3. The data are padded likewise but
        // cut at the section's end, so a missing last pad byte does no harm.
        if (!in.bytes(tag, 4) || !in.number(resource.id) || !in.number(nameLength) ||
            !in.block(name, nameLength + ((nameLength + 1) % 2), end) || !in.number(size) ||
            !in.block(resource.data, std::min<std::uint64_t>(evenLength(size), end - std::min(end, in.position())),
                      end))
            return false;
        // Taking nameLength characters drops the pad byte; the next line then ends the name at its
        // first NUL.
        resource.name.assign(name.begin(), name.begin() + nameLength);
        resource.name = resource.name.c_str();
        const std::vector<std::uint8_t>& d = resource.data;
        // Three kinds of resource are decoded into the header when they are long enough. Others,
        // and ones too short for their kind, are kept as raw data in the last branch.
        if (resource.id == 1005 && d.size() >= 16) {
            PsdResolutionInfo& r = m_header.resolution;
            r.horizontal = bigEndian32(&d[0]);
            r.horizontalUnit = bigEndian16(&d[4]);
            r.widthUnit = bigEndian16(&d[6]);
            r.vertical = bigEndian32(&d[8]);
            r.verticalUnit = bigEndian16(&d[12]);
            r.heightUnit = bigEndian16(&d[14]);
            m_header.hasResolution = true;
        } else if (resource.id == 1024 && d.size() >= 2) {
            m_header.targetLayer = std::int16_t(bigEndian16(&d[0]));
            m_header.hasTargetLayer = true;
        } else if (resource.id == 1057 && d.size() >= 5) {
            PsdVersionInfo& v = m_header.versionInfo;
            // The names start behind the 4-byte version and the 1-byte flag.
            std::size_t at = 5;
            v.version = bigEndian32(&d[0]);
            v.hasMergedData = d[4] != 0;
            // at moves on through both names to the file version, so the calls must stay in this
            // order. hasVersionInfo is set only when everything was there, even though the first
            // two fields are filled before.
            if (utf16At(d, at, v.writerName) && utf16At(d, at, v.readerName) && at + 4 <= d.size()) {
                v.fileVersion = bigEndian32(&d[at]);
                m_header.hasVersionInfo = true;
            }
        } else {
            m_header.resources.push_back(std::move(resource));
        }
    }
    // Whatever follows the last block inside the section is not a resource.
    return in.seek(end);
}

bool PsdStream::parseLayerSection()
{
    Reader in(m_file, m_size, m_position);
    const bool large = m_header.version == 2;
    if (!in.length(layerSectionLength, large) || layerSectionLength > in.left())
        return false;
    const std::uint64_t end = in.position() + layerSectionLength;
    // Noted before the early returns, because the merged image follows this section even when
    // there are no layers; the merged-image methods take an offset of 0 to mean that none is
    // known.
    mergedImageOffset = end;
    if (layerSectionLength == 0)
        return true;
    if (!in.length(layerInfoLength, large) || layerInfoLength > end - in.position())
        return false;
    if (layerInfoLength == 0) {
        // 16-bit documents keep their layers in a block after the global mask.
        std::uint32_t maskLength = 0;
        std::uint64_t blockLength = 0;
        char tag[8];
        if (!in.number(maskLength) || !in.block(globalMask, maskLength, end))
            return false;
        // The conditions consume the input as they go: tag and key first, then the length. If one
        // fails, the document simply counts as having no layers. Just the first block after the
        // mask is looked at.
        if (in.peekTag("8BIM", end) && in.bytes(tag, 8) && std::memcmp(tag + 4, "Lr16", 4) == 0 &&
            in.length(blockLength, large) && blockLength != 0 && blockLength <= end - in.position()) {
            layerInfoLength = blockLength;
            return parseLayerInfo(in.position() + blockLength);
        }
        return true;
    }
    const std::uint64_t infoEnd = in.position() + layerInfoLength;
    if (!parseLayerInfo(infoEnd))
        return false;
    // The global mask follows the channel data; it is kept, never needed.
    std::uint64_t channelEnd = channelDataOffset;
    // The channel data were not read, so their end is found by adding up the lengths in the
    // records.
    for (const PsdLayerRecord& r : layers)
        for (const PsdChannelInfo& c : r.channels)
            channelEnd += c.length;
    std::uint32_t maskLength = 0;
    // A mask that is missing or cut short does not fail the document, hence the untested result of
    // block.
    if (in.seek(channelEnd) && in.number(maskLength))
        in.block(globalMask, std::min<std::uint64_t>(maskLength, end - std::min(end, in.position())), end);
    return true;
}

bool PsdStream::parseLayerInfo(std::uint64_t end)
{
    Reader in(m_file, m_size, m_position);
    std::int16_t count = 0;
    if (!in.number(count))
        return false;
    // The count may be negative, in which case its absolute value is the number of layers: -3
    // means three. It is widened before the negation, as -32768 has no positive counterpart in 16
    // bits.
    const int n = count < 0 ? -int(count) : int(count);
    m_header.layerCount = n;
    for (int i = 0; i < n; ++i) {
        PsdLayerRecord record;
        if (!parseLayerRecord(record, end))
            return false;
        layers.push_back(std::move(record));
    }
    // The channel data start right behind the last record and follow the order of records and,
    // within each, of channels. readChannel relies on this when it adds up its offset.
    channelDataOffset = m_position;
    // Every channel's data must be in the file.
    std::uint64_t total = 0;
    for (const PsdLayerRecord& r : layers)
        for (const PsdChannelInfo& c : r.channels)
            total += c.length;
    // Comparing with what remains avoids adding the offset to a total taken from the file. Checked
    // here once for the whole document.
    return channelDataOffset <= m_size && total <= m_size - channelDataOffset;
}

bool PsdStream::parseLayerRecord(PsdLayerRecord& r, std::uint64_t end)
{
    Reader in(m_file, m_size, m_position);
    std::uint16_t channelCount = 0;
    if (!in.number(r.top) || !in.number(r.left) || !in.number(r.bottom) || !in.number(r.right) ||
        !in.number(channelCount))
        return false;
    const std::int64_t width = std::int64_t(r.right) - r.left, height = std::int64_t(r.bottom) - r.top;
    // An empty box is accepted, a reversed one is not. The area is formed in 64 bits after the
    // sides have passed, so it cannot overflow.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return false;
    r.width = std::int32_t(width);
    r.height = std::int32_t(height);
    r.area = width * height;
    const bool large = m_header.version == 2;
    // A channel entry takes 2 bytes for its id and 4 or 8 for its length. The check comes before
    // the resize, so the list is not made longer than the remaining section could fill.
    if (std::uint64_t(channelCount) * (large ? 10 : 6) > end - std::min(end, in.position()))
        return false;
    r.channels.resize(channelCount);
    for (PsdChannelInfo& c : r.channels) {
        std::uint64_t length = 0;
        // Longer channels than the 32-bit field holds are beyond any image
        // the reader builds.
        if (!in.number(c.id) || !in.length(length, large) || length > 0xFFFFFFFFu)
            return false;
        c.length = std::uint32_t(length);
    }
    if (!in.bytes(r.blendSignature, 4))
        return false;
    if (std::memcmp(r.blendSignature, "8BIM", 4) == 0 && !in.bytes(r.blendKey, 4))
        return false;
    if (!in.number(r.opacity) || !in.number(r.clipping) || !in.number(r.flags) || !in.number(r.filler) ||
        !in.number(r.extraLength) || r.extraLength > end - std::min(end, in.position()))
        return false;
    // Mask, blending ranges, name and extra blocks are held to this end, and the last seek goes
    // there however much of them was understood.
    const std::uint64_t extraEnd = in.position() + r.extraLength;

    std::vector<std::uint8_t> bytes;
    if (!in.number(r.maskLength) || !in.block(bytes, r.maskLength, extraEnd))
        return false;
    // The block holds four corners of 4 bytes, the default colour and the flags, 18 bytes in all.
    // Longer ones are accepted and the rest ignored.
    if (bytes.size() >= 18) {
        r.mask.top = std::int32_t(bigEndian32(&bytes[0]));
        r.mask.left = std::int32_t(bigEndian32(&bytes[4]));
        r.mask.bottom = std::int32_t(bigEndian32(&bytes[8]));
        r.mask.right = std::int32_t(bigEndian32(&bytes[12]));
        r.mask.defaultColour = bytes[16];
        r.mask.flags = bytes[17];
    }
    if (!in.number(r.blendingRangesLength) || !in.block(bytes, r.blendingRangesLength, extraEnd))
        return false;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
        r.blendingRanges.push_back(bigEndian32(&bytes[at]));

    std::uint8_t nameLength = 0;
    if (!in.number(nameLength) || !in.block(bytes, nameLength, extraEnd))
        return false;
    // Provisional: a Unicode name in the extra blocks replaces it.
    r.name.assign(bytes.begin(), bytes.end());
    r.name = r.name.c_str();
    // The length byte and the name together are padded to a multiple of 4: a name of 4 makes 5 and
    // needs 3 more bytes, a name of 7 makes 8 and needs none.
    const unsigned pad = (nameLength + 1) % 4 ? 4 - (nameLength + 1) % 4 : 0;
    if (!in.block(bytes, std::min<std::uint64_t>(pad, extraEnd - in.position()), extraEnd))
        return false;
    if (!parseExtraBlocks(r, extraEnd))
        return false;
    // Unread or unknown extra data is skipped.
    return in.seek(extraEnd);
}

bool PsdStream::parseExtraBlocks(PsdLayerRecord& r, std::uint64_t end)
{
    Reader in(m_file, m_size, m_position);
    while (in.peekTag("8BIM", end)) {
        PsdExtraBlock block;
        std::uint64_t length = 0;
        // The key has to be read before the length, as it decides whether that takes 4 or 8 bytes.
        // Data running past the end, such as a missing pad byte, are cut there.
        if (!in.bytes(block.signature, 4) || !in.bytes(block.key, 4) ||
            !in.length(length, m_header.version == 2 && hasLongLength(block.key)) ||
            !in.block(block.data, std::min<std::uint64_t>(evenLength(length), end - std::min(end, in.position())), end))
            return false;
        const std::vector<std::uint8_t>& d = block.data;
        if (std::memcmp(block.key, "lsct", 4) == 0) {
            if (d.size() >= 4)
                r.sectionType = bigEndian32(&d[0]);
            // The signature and blend key exist in the longer form of this block alone; the
            // shorter one carries just the type.
            if (length >= 12 && d.size() >= 12) {
                r.sectionSignature = bigEndian32(&d[4]);
                r.sectionBlendKey = bigEndian32(&d[8]);
            }
        } else if (std::memcmp(block.key, "lyid", 4) == 0) {
            if (d.size() >= 4)
                r.layerId = bigEndian32(&d[0]);
        } else if (std::memcmp(block.key, "luni", 4) == 0) {
            std::size_t at = 0;
            std::u16string name;
            // When the text does not fit its block, the name read from the record stays.
            if (utf16At(d, at, name)) {
                // The name ends at its first NUL, as a C text would.
                name = name.c_str();
                r.name = utf8Of(name);
            }
        } else if (std::memcmp(block.key, "lclr", 4) == 0) {
            if (d.size() > 1)
                r.colourTag = d[1];
        } else {
            // d refers to the data inside block, so it must not be used after this move.
            r.extraBlocks.push_back(std::move(block));
        }
    }
    return true;
}

// channel is the place in the record's channel list, not the channel id. The destination is filled
// as far as the data reach and otherwise holds zeros.
bool PsdStream::readChannel(PsdStream* stream, int record, int channel, std::uint8_t* destination, std::size_t size)
{
    if (!stream || size == 0 || stream->m_error != None)
        return false;
    // size is known to be above 0 here, so both places exist.
    destination[0] = destination[size - 1] = 0;
    if (record < 0 || std::size_t(record) >= stream->layers.size())
        return false;
    const PsdLayerRecord& r = stream->layers[std::size_t(record)];
    if (channel < 0 || std::size_t(channel) >= r.channels.size())
        return false;
    // Offsets are not stored but added up anew on each call: the channels of the earlier records,
    // then the earlier ones of this record. With 100 and 50 bytes ahead, the data start 150 bytes
    // after channelDataOffset.
    std::uint64_t offset = stream->channelDataOffset;
    for (int i = 0; i < record; ++i)
        for (const PsdChannelInfo& c : stream->layers[std::size_t(i)].channels)
            offset += c.length;
    for (int k = 0; k < channel; ++k)
        offset += r.channels[std::size_t(k)].length;
    const std::uint32_t length = r.channels[std::size_t(channel)].length;
    // A user mask's plane has the mask's box, every other the layer's.
    const bool userMask = r.channels[std::size_t(channel)].id == -2;
    const std::size_t planeRows = userMask ? psdMaskHeight(r.mask) : std::size_t(r.height);
    const std::size_t planeColumns = userMask ? psdMaskWidth(r.mask) : std::size_t(r.width);
    // Cleared as a whole, because data shorter than the plane leave the rest untouched. A channel
    // of length 0 is therefore a valid plane of zeros.
    std::memset(destination, 0, size);
    if (length == 0)
        return true;

    Reader in(stream->m_file, stream->m_size, stream->m_position);
    std::uint16_t code = 0;
    std::vector<std::uint8_t> data;
    // The stored length includes the 2-byte compression code: a length of 100 leaves 98 bytes of
    // data, and one below 2 is an error.
    if (length < 2 || !in.seek(offset) || !in.number(code) || !in.block(data, length - 2u, stream->m_size))
        return false;
    const bool sixteenBit = stream->m_header.depth == 16;
    switch (code) {
    case 0:
        // A raw channel of no bytes leaves the zeros: an empty vector's
        // data may be null, which memcpy must not be given.
        if (!data.empty())
            std::memcpy(destination, data.data(), std::min(size, data.size()));
        return true;
    case 1: {
        const std::size_t rows = planeRows;
        const std::size_t countBytes = stream->m_header.version == 2 ? 4 : 2;
        // The table of row counts must be complete before the packed rows are located behind it.
        // For a user mask it has as many rows as the mask, not the layer.
        if (data.size() < rows * countBytes)
            return false;
        const std::vector<std::uint32_t> counts = rowCounts(data.data(), rows, countBytes == 4);
        return unpackRows(counts, data.data() + rows * countBytes, data.size() - rows * countBytes, destination, size);
    }
    case 2:
    case 3: {
        // Held to the channel's own plane, so that a larger destination keeps its zeros behind it
        // and undoPrediction stays within the plane's bytes.
        const std::size_t limit = std::min<std::size_t>(size, planeRows * planeColumns * (sixteenBit ? 2 : 1));
        if (!inflateInto(data.data(), data.size(), destination, limit))
            return false;
        if (code == 3)
            undoPrediction(destination, limit, planeColumns, sixteenBit);
        return true;
    }
    // A channel in another code still counts as read, as a plane of zeros, so the rest of the
    // layer can be built.
    default:
        return true;
    }
}

// A quick look for callers about to allocate. It is exact for raw data; for packed rows it checks
// that the table of counts fits, and for zlib data that something follows the code.
bool PsdStream::mergedImageFits(PsdStream* stream, int width, int height, std::size_t size)
{
    if (!stream || stream->m_error != None || stream->mergedImageOffset == 0 || width < 0 || height < 0)
        return false;
    Reader in(stream->m_file, stream->m_size, stream->m_position);
    std::uint16_t code = 0;
    if (!in.seek(stream->mergedImageOffset) || !in.number(code))
        return false;
    switch (code) {
    case 0:
        return size <= in.left();
    case 1: {
        // The table covers the rows of all channels in the file, even if the caller wants fewer: 5
        // channels of 100 rows have 500 counts.
        const std::uint64_t rows = std::uint64_t(height) * stream->m_header.channels;
        return rows * (stream->m_header.version == 2 ? 4 : 2) <= in.left();
    }
    case 2:
    case 3:
        return in.left() > 0;
    default:
        return false;
    }
}

bool PsdStream::readMergedImage(PsdStream* stream, int width, int height, std::uint8_t* destination, std::size_t size)
{
    if (!stream || stream->m_error != None || stream->mergedImageOffset == 0 || width < 0 || height < 0)
        return false;
    Reader in(stream->m_file, stream->m_size, stream->m_position);
    std::uint16_t code = 0;
    const bool sixteenBit = stream->m_header.depth == 16;
    if (!in.seek(stream->mergedImageOffset) || !in.number(code))
        return false;
    switch (code) {
    case 0:
        // Raw channels follow one another, so a smaller size yields the first channels.
        return in.bytes(destination, size);
    case 1: {
        const std::uint64_t rows = std::uint64_t(height) * stream->m_header.channels;
        // Only the rows that fit the destination are decoded: the caller
        // may want the first channels alone.
        const std::uint64_t rowBytes = std::uint64_t(width) * (sixteenBit ? 2 : 1);
        // For a file of 5 channels of 10 by 10 pixels at 8 bits and a buffer for 3 channels, rows
        // is 50 and wanted is min(50, 300 / 10) = 30. A width of 0 is set apart to avoid dividing
        // by it.
        const std::uint64_t wanted = rowBytes == 0 ? 0 : std::min<std::uint64_t>(rows, size / rowBytes);
        const std::uint64_t countBytes = stream->m_header.version == 2 ? 4 : 2;
        if (rows * countBytes > in.left())
            return false;
        std::vector<std::uint8_t> table;
        if (!in.block(table, rows * countBytes, stream->m_size))
            return false;
        std::vector<std::uint32_t> counts = rowCounts(table.data(), std::size_t(rows), countBytes == 4);
        std::uint64_t total = 0;
        // Room for a pad byte after odd rows, which some writers add.
        for (std::uint32_t count : counts)
            total += std::uint64_t(count) + (count & 1u);
        std::vector<std::uint8_t> data;
        // Capped at the end of the file, where the extra room may not exist. A row that is really
        // missing is found by unpackRows.
        if (!in.block(data, std::min(total, in.left()), stream->m_size))
            return false;
        // Cut only after the table was read and summed in full; the rows left out belong to
        // channels the destination has no room for.
        counts.resize(std::size_t(wanted));
        return unpackRows(counts, data.data(), data.size(), destination, size);
    }
    case 2:
    case 3: {
        std::vector<std::uint8_t> data;
        // No length is stored for this form, so everything up to the end of the file is handed
        // over, and the zlib stream marks its own end.
        if (!in.block(data, in.left(), stream->m_size))
            return false;
        // Channel after channel, as the other codes lay them out.
        if (!inflateInto(data.data(), data.size(), destination, size))
            return false;
        // The channels can be treated as one tall image, because each begins at the start of a row
        // of width samples.
        if (code == 3)
            undoPrediction(destination, size, std::size_t(width), sixteenBit);
        return true;
    }
    default:
        return false;
    }
}
