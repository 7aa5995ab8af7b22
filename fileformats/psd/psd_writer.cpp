#include "fileformats/psd/psd_writer.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/psd/pack_bits.h"
#include "foundation/files/safe_save.h"
#include "foundation/threads/task_status.h"
#include "paintcore/ops/layer_blend_modes.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Big-endian writes through stdio, with the offsets that later patches need.
class Output {
public:
    explicit Output(std::FILE* file) : m_file(file) {}

    std::int64_t position() const { return std::int64_t(::ftello(m_file)); }
    void bytes(const void* data, std::size_t n) { m_ok &= std::fwrite(data, 1, n, m_file) == n; }
    void text(const char* tag) { bytes(tag, std::strlen(tag)); }
    void u8(unsigned v)
    {
        const std::uint8_t b = std::uint8_t(v);
        bytes(&b, 1);
    }
    void u16(unsigned v)
    {
        const std::uint8_t b[2] = {std::uint8_t(v >> 8), std::uint8_t(v)};
        bytes(b, 2);
    }
    void u32(std::uint32_t v)
    {
        const std::uint8_t b[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
        bytes(b, 4);
    }
    void zeros(std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            u8(0);
    }
    void seek(std::int64_t at) { m_ok &= ::fseeko(m_file, off_t(at), SEEK_SET) == 0; }
    void seekEnd() { m_ok &= ::fseeko(m_file, 0, SEEK_END) == 0; }
    // Rewrites a 4-byte length at its place and returns to the end.
    void patch32(std::int64_t at, std::uint32_t value)
    {
        seek(at);
        u32(value);
        seekEnd();
    }
    // Drops whatever lies after the position (a plane written again shorter).
    void truncateHere() { m_ok &= std::fflush(m_file) == 0 && ::ftruncate(::fileno(m_file), off_t(position())) == 0; }
    bool ok() const { return m_ok && !std::ferror(m_file); }

private:
    std::FILE* m_file;
    bool m_ok = true;
};

bool cancelled(const kyUtil::TaskStatus* task) { return task && task->isCancelled(); }

// The channel information of one record, patched once the planes are out.
struct ChannelInfo {
    std::int64_t offset = 0;
    std::uint32_t lengths[4] = {0, 0, 0, 0};
};

constexpr int kChannelIds[4] = {-1, 0, 1, 2};

class kyPhotoshopFileExporter {
public:
    kyPhotoshopFileExporter(ilImage* composite, const kyLayeredDocument& document, kyUtil::TaskStatus* task)
        : m_composite(composite), m_document(document), m_task(task)
    {}
    void setResolution(const kyImageFileInfo* info);
    bool write(const std::string& path);

private:
    void writeHeader();
    void writeLayerAndMaskInfo(float share);
    void writeLayerRecord(int position);
    void writeLayerChannels(int position, float share);
    // One plane of width x height bytes, top row first; its written length.
    std::uint32_t writePlane();
    void writeMergedImage(float share);
    void patchChannelInfo();
    // Fills the plane with byte `shift` of every canvas word, top row first;
    // false when cancelled on the way.
    bool fillPlane(const std::vector<std::uint32_t>& words, int shift, float share);
    const kyLayerRecord& layerAt(int position) const
    {
        return m_document.layers[m_document.layers.size() - std::size_t(position)];
    }
    void advance(float fraction)
    {
        m_done += fraction;
        if (m_task)
            m_task->setFractionDone(m_done);
    }

    ilImage* m_composite;
    const kyLayeredDocument& m_document;
    kyUtil::TaskStatus* m_task;
    int m_width = 0;
    int m_height = 0;
    int m_resolutionX = 100;
    int m_resolutionY = 100;
    int m_layerCount = 0;
    Output* m_out = nullptr;
    std::vector<ChannelInfo> m_channelTable;
    std::vector<std::uint8_t> m_plane;
    std::vector<std::uint32_t> m_canvas;
    std::vector<std::uint8_t> m_packed;
    float m_done = 0.0f;
};

void kyPhotoshopFileExporter::setResolution(const kyImageFileInfo* info)
{
    if (!info)
        return;
    double x = info->resolutionX, y = info->resolutionY;
    if (info->resolutionUnit == 3) {
        x *= 2.54;
        y *= 2.54;
    } else if (info->resolutionUnit != 2) {
        return;
    }
    // Rounded: 118.11 per centimetre is the 300 per inch it came from.
    x = std::floor(x + 0.5);
    y = std::floor(y + 0.5);
    if (x > 0 && y > 0 && x < 2147483647.0 && y < 2147483647.0) {
        m_resolutionX = int(x);
        m_resolutionY = int(y);
    }
}

void kyPhotoshopFileExporter::writeHeader()
{
    Output& o = *m_out;
    o.text("8BPS");
    o.u16(1);
    o.zeros(6);
    // Red, green, blue and the merged image's transparency.
    o.u16(4);
    o.u32(std::uint32_t(m_height));
    o.u32(std::uint32_t(m_width));
    o.u16(8);
    o.u16(3);
    // No colour mode data.
    o.u32(0);
    // Resources: resolution (1005) and the target layer (1024).
    o.u32(42);
    o.text("8BIM");
    o.u16(1005);
    o.u16(0);
    o.u32(16);
    o.u32(std::uint32_t(m_resolutionX) << 16);
    o.u16(1);
    o.u16(1);
    o.u32(std::uint32_t(m_resolutionY) << 16);
    o.u16(1);
    o.u16(1);
    o.text("8BIM");
    o.u16(1024);
    o.u16(0);
    o.u32(2);
    o.u16(0);
}

void kyPhotoshopFileExporter::writeLayerRecord(int position)
{
    Output& o = *m_out;
    const kyLayerRecord& layer = layerAt(position);
    o.u32(0);
    o.u32(0);
    o.u32(std::uint32_t(m_height));
    o.u32(std::uint32_t(m_width));
    o.u16(4);
    m_channelTable[std::size_t(position)].offset = o.position();
    for (int id : kChannelIds) {
        o.u16(std::uint16_t(id));
        o.u32(std::uint32_t(m_width) * std::uint32_t(m_height) + 2);
    }
    o.text("8BIM");
    o.text(paintcore::LayerBlendModeOrNormal(layer.blendMode).psdKey);
    o.u8(unsigned(std::clamp(layer.opacity, 0.0f, 1.0f) * 255.0f));
    o.u8(0);
    o.u8((layer.visible ? 0 : 2) | (layer.locked ? 0x29 : 0));
    o.u8(0);
    const std::string name = psdNameField(layer.name, position);
    o.u32(std::uint32_t(4 + 44 + name.size() + 20 + (layer.locked ? 16 : 0)));
    o.u32(0);
    o.u32(40);
    for (int i = 0; i < 10; ++i)
        o.u32(0x0000FFFFu);
    o.bytes(name.data(), name.size());
    o.text("8BIMlclr");
    o.u32(8);
    o.u8(0);
    o.u8(unsigned(std::clamp(layer.colorTag, 0, 7)));
    o.zeros(6);
    if (layer.locked) {
        o.text("8BIMlspf");
        o.u32(4);
        o.u32(0x80000000u);
    }
}

bool kyPhotoshopFileExporter::fillPlane(const std::vector<std::uint32_t>& words, int shift, float share)
{
    const std::size_t w = std::size_t(m_width);
    for (int r = 0; r < m_height; ++r) {
        // File rows run top-down, image rows bottom-up.
        const std::uint32_t* row = words.data() + std::size_t(m_height - 1 - r) * w;
        std::uint8_t* out = m_plane.data() + std::size_t(r) * w;
        for (std::size_t x = 0; x < w; ++x)
            out[x] = std::uint8_t(row[x] >> shift);
        advance(share / float(m_height));
        if (cancelled(m_task))
            return false;
    }
    return true;
}

std::uint32_t kyPhotoshopFileExporter::writePlane()
{
    Output& o = *m_out;
    const std::int64_t start = o.position();
    const std::size_t w = std::size_t(m_width);
    o.u16(1);
    const std::int64_t table = o.position();
    o.zeros(std::size_t(m_height) * 2);
    std::vector<std::uint16_t> counts(static_cast<std::size_t>(m_height));
    bool packed = true;
    for (int r = 0; r < m_height && packed; ++r) {
        const long n = packBitsRow(m_plane.data() + std::size_t(r) * w, w, m_packed.data(), m_packed.size());
        packed = n >= 0 && n <= 0xFFFF;
        if (packed) {
            counts[std::size_t(r)] = std::uint16_t(n);
            o.bytes(m_packed.data(), std::size_t(n));
        }
    }
    if (!packed) {
        // Rows too wide for a 16-bit count go out uncompressed.
        o.seek(start);
        o.u16(0);
        o.bytes(m_plane.data(), w * std::size_t(m_height));
        o.truncateHere();
        return std::uint32_t(o.position() - start);
    }
    const std::int64_t end = o.position();
    o.seek(table);
    for (std::uint16_t c : counts)
        o.u16(c);
    o.seekEnd();
    return std::uint32_t(end - start);
}

void kyPhotoshopFileExporter::writeLayerChannels(int position, float share)
{
    const kyLayerRecord& layer = layerAt(position);
    std::fill(m_canvas.begin(), m_canvas.end(), 0u);
    if (ilImage* image = layer.image.get()) {
        // The layer's pixels where they fall on the canvas; the rest is cut.
        const int left = layer.x + m_document.canvasOriginX, bottom = layer.y + m_document.canvasOriginY;
        const int x0 = std::max(0, left), x1 = std::min(m_width, left + image->getXsize());
        const int y0 = std::max(0, bottom), y1 = std::min(m_height, bottom + image->getYsize());
        for (int y = y0; y < y1 && x0 < x1; ++y)
            image->readTile(x0 - left, y - bottom, 0, x1 - x0, 1, 1,
                            m_canvas.data() + std::size_t(y) * std::size_t(m_width) + std::size_t(x0), x0 - left,
                            y - bottom, 0, x1 - x0, 1, 1);
    }
    for (std::uint32_t& w : m_canvas)
        w = psdStraightWord(w);
    ChannelInfo& info = m_channelTable[std::size_t(position)];
    // Transparency, red, green, blue: paint-core words hold red lowest.
    const int shifts[4] = {24, 0, 8, 16};
    for (int c = 0; c < 4; ++c) {
        if (!fillPlane(m_canvas, shifts[c], share / 4.0f))
            return;
        info.lengths[c] = writePlane();
    }
}

void kyPhotoshopFileExporter::writeLayerAndMaskInfo(float share)
{
    Output& o = *m_out;
    const std::int64_t section = o.position();
    o.u32(0);
    const std::int64_t info = o.position();
    o.u32(0);
    o.u16(std::uint16_t(m_layerCount));
    for (int p = 1; p <= m_layerCount; ++p)
        writeLayerRecord(p);
    for (int p = 1; p <= m_layerCount && !cancelled(m_task); ++p)
        writeLayerChannels(p, share / float(m_layerCount));
    if (cancelled(m_task))
        return;
    const std::int64_t infoEnd = o.position();
    // No global layer mask.
    o.u32(0);
    o.patch32(info, std::uint32_t(infoEnd - info - 4));
    o.patch32(section, std::uint32_t(o.position() - section - 4));
}

void kyPhotoshopFileExporter::writeMergedImage(float share)
{
    Output& o = *m_out;
    std::vector<std::uint32_t> words(std::size_t(m_width) * std::size_t(m_height));
    for (int y = 0; y < m_height; ++y)
        m_composite->readTile(0, y, 0, m_width, 1, 1, words.data() + std::size_t(y) * std::size_t(m_width), 0, y, 0,
                              m_width, 1, 1);
    // Straight colour beside its alpha, as viewers of the merged image
    // expect; premultiplied colour without alpha would show too dark.
    for (std::uint32_t& word : words)
        word = psdStraightWord(word);
    o.u16(1);
    std::int64_t table = o.position();
    o.zeros(std::size_t(m_height) * 8);
    const std::size_t w = std::size_t(m_width);
    std::vector<std::uint16_t> counts(static_cast<std::size_t>(m_height));
    for (int shift : {0, 8, 16, 24}) {
        if (!fillPlane(words, shift, share / 4.0f))
            return;
        for (int r = 0; r < m_height; ++r) {
            const long n = packBitsRow(m_plane.data() + std::size_t(r) * w, w, m_packed.data(), m_packed.size());
            counts[std::size_t(r)] = std::uint16_t(n);
            o.bytes(m_packed.data(), std::size_t(n));
        }
        o.seek(table);
        for (std::uint16_t c : counts)
            o.u16(c);
        o.seekEnd();
        table += std::int64_t(m_height) * 2;
    }
}

void kyPhotoshopFileExporter::patchChannelInfo()
{
    Output& o = *m_out;
    for (int p = 1; p <= m_layerCount; ++p) {
        const ChannelInfo& info = m_channelTable[std::size_t(p)];
        o.seek(info.offset);
        for (int c = 0; c < 4; ++c) {
            o.u16(std::uint16_t(kChannelIds[c]));
            o.u32(info.lengths[c]);
        }
    }
    o.seekEnd();
}

bool kyPhotoshopFileExporter::write(const std::string& path)
{
    m_layerCount = int(m_document.layers.size());
    m_width = m_composite->getXsize();
    m_height = m_composite->getYsize();
    if (m_width < 1 || m_height < 1 || m_layerCount > 0x7FFF)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    if (!file) {
        std::printf("Error opening PSD filename: %s\n", path.c_str());
        return false;
    }
    const std::size_t pixels = std::size_t(m_width) * std::size_t(m_height);
    m_channelTable.assign(std::size_t(m_layerCount) + 1, ChannelInfo());
    m_canvas.assign(pixels, 0u);
    m_plane.assign(pixels + (pixels & 1u), 0);
    // Room for the worst row the encoder can make.
    m_packed.assign(std::size_t(m_width) * 2 + 2, 0);
    Output out(file);
    m_out = &out;
    if (m_task) {
        m_task->setSize(m_width, m_height, m_layerCount + 1);
        m_task->start(*m_task);
    }
    writeHeader();
    advance(0.05f);
    const float layerShare = float(m_layerCount) * 0.9f / float(m_layerCount + 1);
    if (!cancelled(m_task))
        writeLayerAndMaskInfo(layerShare);
    if (!cancelled(m_task))
        writeMergedImage(0.9f / float(m_layerCount + 1));
    if (!cancelled(m_task))
        patchChannelInfo();
    // A cancelled file is incomplete and must not replace anything.
    const bool complete = !cancelled(m_task) && out.ok();
    const bool closed = std::fclose(file) == 0;
    m_out = nullptr;
    if (complete && m_task) {
        m_task->setFractionDone(1.0f);
        m_task->setState(kyUtil::TaskStatus::finishedNormally);
    }
    return complete && closed;
}

}  // namespace

std::string psdNameField(const std::string& name, int stackPosition)
{
    std::string text = name;
    if (text.empty()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "Layer %03d", stackPosition);
        text = buffer;
    }
    if (text.size() > 255) {
        std::size_t n = 255;
        // Back up to the start of a UTF-8 sequence.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        text.resize(n);
    }
    std::string field(1, char(text.size()));
    field += text;
    // The pad lies outside the counted length, so readers never see it.
    field.append((4 - field.size() % 4) % 4, '\0');
    return field;
}

std::uint32_t psdStraightWord(std::uint32_t w)
{
    const std::uint32_t alpha = w >> 24;
    if (w == 0 || alpha == 255)
        return w;
    if (alpha == 0)
        return 0;
    const float scale = 255.0f / float(alpha);
    std::uint32_t out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const float c = float((w >> shift) & 0xFF) * scale + 0.5f;
        out |= std::min(255u, std::uint32_t(c)) << shift;
    }
    return out;
}

bool writePsdDocument(const std::string& path, ilImage* composite, const kyLayeredDocument& document,
                      const kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    if (document.layers.empty() || !composite)
        return false;
    try {
        return kyOS::saveReplacing(path, [&](const std::string& temporary) {
            kyPhotoshopFileExporter exporter(composite, document, task);
            exporter.setResolution(info);
            return exporter.write(temporary);
        });
    } catch (const std::bad_alloc&) {
        std::printf("Error allocating memory 1\n");
        return false;
    }
}
