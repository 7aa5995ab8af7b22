/*
 * Turns an opened PsdStream into a stack of paint layers, or its merged image into one flat
 * picture. For a stack, readPsdDocument checks the header and then has the importer work in two
 * passes: the describe methods fill a list of descriptors, and build makes them into layers one by
 * one. Pixels pass from file samples to 8-bit planes, to RGB planes, to premultiplied 32-bit
 * words; rows are flipped in the last step, since planes run top-down and images bottom-up. One
 * running pixel count covers layers, user masks and group buffers and ends the load at a limit.
 * Failure and cancellation travel upwards as false.
 */
#include "fileformats/psd/psd_reader.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/psd/psd_colour.h"
#include "fileformats/psd/psd_layer_tree.h"
#include "fileformats/psd/psd_stream.h"
#include "foundation/log/log_channels.h"
#include "foundation/threads/task_status.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/layer_blend_modes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Atomic, so one thread may set the limit while a load on another reads it. The default is
// 655360000 pixels, about 2.6 GB at four bytes per word.
std::atomic<std::int64_t> g_pixelLimit{16LL * 40960000LL};

constexpr int kStripRows = 128;

// Without a task nothing can be cancelled, so callers may hand over a null pointer untested.
bool cancelled(const kyUtil::TaskStatus* task) { return task && task->isCancelled(); }

using Plane = PsdPlane;

// One layer to be built: a pixel record, a group merged whole or the
// merged image (its planes given, rows top first).
struct PsdLayerDescriptor {
    std::string name;
    int blendMode = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    float opacity = 1.0f;
    // A group around the layer is hidden.
    bool groupHidden = false;
    // Position in the stream's layers. It has a meaning when hasRecord is set or when recordPixels
    // fills it in; for the merged image it stays unused.
    int recordIndex = 0;
    bool hasRecord = false;
    // Borrowed, and null for a pixel record or the merged image. When set, buildLayer composites
    // this node instead of reading the record's own channels.
    const PsdLayerNode* mergedGroup = nullptr;
    int width = 0, height = 0;
    // A null plane means the channel is absent: no transparency reads as opaque, and a missing
    // colour is stood in for in assembleImage.
    std::shared_ptr<Plane> red, green, blue, transparency;
};

// A layer's pixels as paint-core words, rows top first, and their box in
// the document (top-left origin).
struct PsdPixels {
    int left = 0, top = 0, width = 0, height = 0;
    // Holds width * height words once filled, but stays empty for a record without pixels, even
    // though the box above is set; compositeOnto tests for that.
    std::vector<std::uint32_t> words;
};

// Premultiplied paint-core words from the planes: red lowest, alpha highest.
void assemble(std::uint32_t* out, std::size_t n, const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b,
              const std::uint8_t* a)
{
    // The plane pointers may be null: a missing colour reads as 0, a missing alpha as 255.
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t red = r ? r[i] : 0, green = g ? g[i] : 0, blue = b ? b[i] : 0, alpha = a ? a[i] : 255;
        // Opaque pixels skip the products, which would give the same value back: (255 * c + 128) /
        // 255 is c.
        if (alpha != 255) {
            // The added 128 rounds the quotient up where plain division would cut it: red 200 at
            // alpha 127 is 25400, and (25400 + 128) / 255 gives 100 instead of 99.
            red = (alpha * red + 128) / 255;
            green = (alpha * green + 128) / 255;
            blue = (alpha * blue + 128) / 255;
        }
        // In the memory of a little-endian machine the bytes of the word lie as red, green, blue,
        // alpha.
        out[i] = alpha << 24 | blue << 16 | green << 8 | red;
    }
}

// The merged image as 8-bit planes: red, green, blue and, when the file has
// a channel after its colours, the transparency (straight colour beside it).
// Files whose merged image has no such channel read as opaque, as before.
struct MergedPlanes {
    std::shared_ptr<Plane> red, green, blue, transparency;
};

// Serves both a document without layer records and the flat image. The buffers are sized by the
// header, so an allocation may throw bad_alloc; both entry points catch it.
bool readMergedPlanes(PsdStream* stream, MergedPlanes& out)
{
    const PsdHeader& h = *PsdStream::header(stream);
    const int colours = psdColourChannels(h.mode);
    // At most one channel past the colours is wanted, as transparency; further ones are not read.
    // With 3 colours and 5 channels in the file this gives min(5, 4) = 4.
    const int wanted = std::min<int>(h.channels, colours + 1);
    const std::size_t pixels = std::size_t(h.columns) * std::size_t(h.rows);
    const std::size_t sampleBytes = h.depth == 16 ? 2 : 1;
    // Asked before the buffer is allocated, so a file too short for the size in its header can be
    // turned down without a large allocation.
    if (!PsdStream::mergedImageFits(stream, int(h.columns), int(h.rows), pixels * sampleBytes * std::size_t(wanted)))
        return false;
    std::vector<std::uint8_t> merged(pixels * sampleBytes * std::size_t(wanted));
    if (!PsdStream::readMergedImage(stream, int(h.columns), int(h.rows), merged.data(), merged.size()))
        return false;
    std::vector<std::shared_ptr<Plane>> planes;
    for (int k = 0; k < wanted; ++k) {
        // Channels lie whole, one after another: with 100 pixels of 16 bits, channel 2 starts at
        // byte 100 * 2 * 2 = 400.
        const auto first = merged.begin() + std::ptrdiff_t(pixels * sampleBytes * std::size_t(k));
        auto plane = std::make_shared<Plane>(first, first + std::ptrdiff_t(pixels * sampleBytes));
        // The reduction works in place and leaves its result in the first half of the buffer; the
        // resize drops the rest.
        if (sampleBytes == 2) {
            psdReduceTo8Bits(plane->data(), pixels);
            plane->resize(pixels);
        }
        planes.push_back(std::move(plane));
    }
    // The transparency must leave the list before the conversion, which is to be given colour
    // planes alone.
    if (wanted > colours) {
        out.transparency = planes.back();
        planes.pop_back();
    }
    psdToRgb(h, planes, pixels, out.red, out.green, out.blue);
    // A conversion that leaves a colour unset counts as a failure, so callers that get true have
    // three colour planes.
    return out.red && out.green && out.blue;
}

// Borrows the stream, the result and the task, which must outlive it. A describe method has to run
// before build, which takes an empty list to mean that there was nothing to load.
class kyPhotoshopFileImporter {
public:
    kyPhotoshopFileImporter(PsdStream* stream, PsdReadResult& result, kyUtil::TaskStatus* task)
        : m_stream(stream), m_result(result), m_task(task)
    {}
    void describeLayers();
    void describeMergedImage();
    void build();

private:
    // False when a channel could not be read or the pixel limit is reached.
    bool buildLayer(PsdLayerDescriptor& d, float base, float step);
    // The planes of a pixel record into d, its user mask applied to the
    // transparency.
    bool readPlanes(PsdLayerDescriptor& d, std::size_t pixels);
    bool applyUserMask(const PsdLayerRecord& record, PsdLayerDescriptor& d, std::size_t pixels);
    // The descriptor's planes as words, rows bottom first, in strips that
    // report progress (from base through base + step) and notice a cancel.
    bool assembleImage(PsdLayerDescriptor& d, std::uint32_t* words, float base, float step);
    // A pixel record's words, rows top first; empty for an empty record.
    bool recordPixels(int record, PsdPixels& out);
    // The visible members of a group composited over transparency in their
    // modes and opacities, inside box (rows top first).
    bool compositeGroup(const PsdLayerNode& group, float opacity, PsdPixels& box);
    bool countPixels(std::int64_t pixels);

    PsdStream* m_stream;
    PsdReadResult& m_result;
    kyUtil::TaskStatus* m_task;
    PsdLayerNode m_tree;
    std::vector<PsdLayerDescriptor> m_layers;
    // Not lowered when temporary group buffers are freed: it measures the work done in one load,
    // not the memory held at the moment.
    std::int64_t m_pixelsBuilt = 0;
};

void kyPhotoshopFileImporter::describeLayers()
{
    const std::vector<PsdLayerRecord>& records = m_stream->layers;
    m_tree = psdLayerTree(records);
    // The order of the units is kept. As buildLayer puts each finished layer in front of the
    // earlier ones, the last unit ends up on top.
    for (const PsdLayerUnit& unit : psdLayerUnits(m_tree, records)) {
        const PsdLayerRecord& r = records[std::size_t(unit.record)];
        PsdLayerDescriptor d;
        d.groupHidden = unit.hiddenByGroups;
        d.name = r.name;
        d.blendMode = psdBlendModeOf(r, unit.mergedGroup != nullptr);
        // The opacity of the groups around the layer is multiplied in, because those groups do not
        // survive as layers: a byte of 128 inside groups of 0.5 gives 128 / 255 * 0.5, about 0.25.
        d.opacity = float(r.opacity) / 255.0f * unit.groupOpacity;
        d.recordIndex = unit.record;
        d.hasRecord = true;
        d.mergedGroup = unit.mergedGroup;
        // A merged group's box is not taken from its record: buildLayer works it out from the
        // visible members.
        if (!unit.mergedGroup) {
            d.top = r.top;
            d.left = r.left;
            d.bottom = r.bottom;
            d.right = r.right;
            d.width = r.width;
            d.height = r.height;
        }
        m_layers.push_back(std::move(d));
    }
}

// When the merged image cannot be read the list stays empty, and build then reports a document
// without anything to load.
void kyPhotoshopFileImporter::describeMergedImage()
{
    const PsdHeader& h = *PsdStream::header(m_stream);
    MergedPlanes merged;
    if (!readMergedPlanes(m_stream, merged))
        return;
    // hasRecord stays false, which tells buildLayer to use the planes set here and not to look for
    // channels, flags or a colour tag in a record.
    PsdLayerDescriptor d;
    d.name = "CompositeImage";
    d.bottom = int(h.rows);
    d.right = int(h.columns);
    d.width = int(h.columns);
    d.height = int(h.rows);
    d.red = merged.red;
    d.green = merged.green;
    d.blue = merged.blue;
    d.transparency = merged.transparency;
    m_layers.push_back(std::move(d));
}

// A total equal to the limit still passes; the first pixel above it fails. The false goes up
// through the calling methods to build, which stops there.
bool kyPhotoshopFileImporter::countPixels(std::int64_t pixels)
{
    m_pixelsBuilt += pixels;
    return m_pixelsBuilt <= psdLayerPixelLimit();
}

// pixels must not be 0, because readChannel refuses an empty destination; both callers deal with
// empty layers first. The record index must be valid too, as the record is used without a test.
// The mask comes last, since it changes the transparency plane read here.
bool kyPhotoshopFileImporter::readPlanes(PsdLayerDescriptor& d, std::size_t pixels)
{
    const PsdLayerRecord& record = *PsdStream::layerRecord(m_stream, d.recordIndex);
    const PsdHeader& h = *PsdStream::header(m_stream);
    const int colours = psdColourChannels(h.mode);
    const std::size_t sampleBytes = h.depth == 16 ? 2 : 1;
    std::vector<std::shared_ptr<Plane>> colour(static_cast<std::size_t>(colours));
    for (std::size_t k = 0; k < record.channels.size(); ++k) {
        const int id = record.channels[k].id;
        // Id -1 is the transparency and ids from 0 are the colours. The user mask (-2) is left to
        // applyUserMask, and channels past the colours are skipped.
        if (id < -1 || id >= colours)
            continue;
        auto plane = std::make_shared<Plane>(pixels * sampleBytes);
        // The channel is addressed by its place k in the record, not by its id. If an id occurs
        // twice, the later plane replaces the earlier one.
        if (!PsdStream::readChannel(m_stream, d.recordIndex, int(k), plane->data(), plane->size()))
            return false;
        if (sampleBytes == 2) {
            psdReduceTo8Bits(plane->data(), pixels);
            plane->resize(pixels);
        }
        (id < 0 ? d.transparency : colour[std::size_t(id)]) = plane;
    }
    // Colours the record has no channel for are still null in the list at this point.
    psdToRgb(h, colour, pixels, d.red, d.green, d.blue);
    return applyUserMask(record, d, pixels);
}

// The user mask (channel -2) multiplies the layer's transparency: inside
// its box by its plane, outside by its default colour; a disabled mask is
// left alone, an inverted one counts from the other end.
bool kyPhotoshopFileImporter::applyUserMask(const PsdLayerRecord& record, PsdLayerDescriptor& d, std::size_t pixels)
{
    const PsdLayerMask& mask = record.mask;
    // With fewer than 18 bytes parseLayerRecord decodes no mask fields. Flag value 2 means
    // disabled; value 4, tested further down, means inverted.
    if (record.maskLength < 18 || (mask.flags & 2) != 0)
        return true;
    // The size of the list stands for "not found". Of several mask channels the last one counts.
    std::size_t channel = record.channels.size();
    for (std::size_t k = 0; k < record.channels.size(); ++k)
        if (record.channels[k].id == -2)
            channel = k;
    if (channel == record.channels.size())
        return true;
    const std::size_t maskWidth = psdMaskWidth(mask), maskHeight = psdMaskHeight(mask);
    const std::size_t maskPixels = maskWidth * maskHeight;
    Plane plane;
    // An empty or oversized box gives 0 pixels: no plane is read, and the default colour applies
    // everywhere.
    if (maskPixels != 0) {
        // Counted apart from the layer's own pixels, because a small layer may carry a mask of up
        // to 30000 pixels a side.
        if (!countPixels(std::int64_t(maskPixels)))
            return false;
        const std::size_t sampleBytes = PsdStream::header(m_stream)->depth == 16 ? 2 : 1;
        plane.resize(maskPixels * sampleBytes);
        if (!PsdStream::readChannel(m_stream, d.recordIndex, int(channel), plane.data(), plane.size()))
            return false;
        if (sampleBytes == 2) {
            psdReduceTo8Bits(plane.data(), maskPixels);
            plane.resize(maskPixels);
        }
    }
    // A layer without transparency starts out opaque, so that the mask has values to multiply.
    auto masked = d.transparency ? std::make_shared<Plane>(*d.transparency) : std::make_shared<Plane>(pixels, 255);
    const bool inverted = (mask.flags & 4) != 0;
    for (int y = 0; y < d.height; ++y) {
        // Layer rows are matched to mask rows through document coordinates, in 64 bits because the
        // mask's corners can be any 32-bit values. A layer at top 10 under a mask at top 15 gives
        // my = -5 for its first row, which is outside.
        const std::int64_t my = std::int64_t(record.top) + y - mask.top;
        for (int x = 0; x < d.width; ++x) {
            const std::int64_t mx = std::int64_t(record.left) + x - mask.left;
            const bool inside = my >= 0 && std::size_t(my) < maskHeight && mx >= 0 && std::size_t(mx) < maskWidth;
            unsigned m = inside ? plane[std::size_t(my) * maskWidth + std::size_t(mx)] : mask.defaultColour;
            // Inverting comes after the choice above, so it also turns the default colour: outside
            // an inverted mask with default 255 the layer vanishes.
            if (inverted)
                m = 255 - m;
            std::uint8_t& t = (*masked)[std::size_t(y) * std::size_t(d.width) + std::size_t(x)];
            // The product is rounded to the nearest value: 200 under a mask value of 127 gives
            // (25400 + 127) / 255 = 100.
            t = std::uint8_t((t * m + 127) / 255);
        }
    }
    d.transparency = masked;
    kyLog::printf("Paint", "The layer mask of \"%s\" was applied to its pixels", record.name.c_str());
    return true;
}

bool kyPhotoshopFileImporter::assembleImage(PsdLayerDescriptor& d, std::uint32_t* words, float base, float step)
{
    // A single colour plane stands for all three.
    const std::shared_ptr<Plane> only = d.red ? d.red : d.green ? d.green : d.blue;
    // With no colour plane at all the three stay null, and assemble makes the pixels black.
    if (!d.red)
        d.red = only;
    if (!d.green)
        d.green = only;
    if (!d.blue)
        d.blue = only;
    // A missing plane gives a null row, which assemble understands as an absent channel.
    const auto row = [&](const std::shared_ptr<Plane>& p, int r) {
        return p ? p->data() + std::size_t(r) * std::size_t(d.width) : nullptr;
    };
    // Image rows run bottom-up, plane rows top-down; strips of 128 rows
    // keep progress and cancellation responsive.
    const int strips = (d.height + kStripRows - 1) / kStripRows;
    // A height of 300 makes (300 + 127) / 128 = 3 strips, the last one covering rows 256 to 299.
    for (int n = 0; n < strips; ++n) {
        const int first = n * kStripRows, last = std::min(d.height, first + kStripRows);
        for (int y = first; y < last; ++y) {
            // With a height of 300, image row 0 is read from plane row 299 and image row 299 from
            // plane row 0.
            const int r = d.height - 1 - y;
            assemble(words + std::size_t(y) * std::size_t(d.width), std::size_t(d.width), row(d.red, r),
                     row(d.green, r), row(d.blue, r), row(d.transparency, r));
        }
        // A member of a merged group has no share of its own (step 0).
        if (m_task && step > 0.0f)
            m_task->setFractionDone(base + step * float(n + 1) / float(strips));
        // Tested after the strip is written, so that an image of a single strip also notices a
        // cancel.
        if (cancelled(m_task))
            return false;
    }
    return true;
}

// Serves the members of merged groups. The record is built as a layer of its own would be and then
// turned over again, because compositing works with rows top first. Its opacity and blend mode are
// not in the words; compositeGroup passes them on to compositeOnto.
bool kyPhotoshopFileImporter::recordPixels(int index, PsdPixels& out)
{
    const PsdLayerRecord& r = m_stream->layers[std::size_t(index)];
    out = PsdPixels{r.left, r.top, r.width, r.height, {}};
    const std::size_t pixels = std::size_t(r.width) * std::size_t(r.height);
    // Success without words: compositeOnto then leaves its box untouched.
    if (pixels == 0)
        return true;
    if (!countPixels(std::int64_t(pixels)))
        return false;
    PsdLayerDescriptor d;
    d.recordIndex = index;
    d.width = r.width;
    d.height = r.height;
    if (!readPlanes(d, pixels))
        return false;
    std::vector<std::uint32_t> bottomUp(pixels);
    // The step of 0 keeps a member from moving the progress, while a cancel is still noticed.
    if (!assembleImage(d, bottomUp.data(), 0.0f, 0.0f))
        return false;
    out.words.resize(pixels);
    for (int y = 0; y < r.height; ++y)
        std::copy_n(bottomUp.begin() + std::ptrdiff_t(std::size_t(r.height - 1 - y) * std::size_t(r.width)),
                    std::size_t(r.width), out.words.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(r.width)));
    return true;
}

// Each channel of the premultiplied word times opacity (0 .. 255), rounded.
std::uint32_t faded(std::uint32_t word, unsigned opacity)
{
    // Alpha is scaled along with the colours, so the word stays premultiplied: 0x80404040 at
    // opacity 128 becomes 0x40202020.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((word >> shift & 0xFFu) * opacity + 127) / 255 << shift;
    return out;
}

// source over the box's words in the mode, at the opacity.
void compositeOnto(PsdPixels& box, const PsdPixels& source, int mode, float opacity)
{
    const paintcore::LayerBlendModeInfo& info = paintcore::LayerBlendModeOrNormal(mode);
    // Values outside 0 to 1 are clamped before the conversion to a byte: 0.5 becomes 127.5 and is
    // rounded to 128.
    const unsigned level = unsigned(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    // The work is held to the overlap of box and source. A box over columns 0 to 99 and a source
    // from 90 to 119 share x0 = 90 to x1 = 100, ten columns. Rows that do not meet simply leave
    // the loop below empty.
    const int x0 = std::max(box.left, source.left), x1 = std::min(box.left + box.width, source.left + source.width);
    if (x1 <= x0 || source.words.empty())
        return;
    std::vector<std::uint32_t> row(std::size_t(x1 - x0));
    for (int y = std::max(box.top, source.top); y < std::min(box.top + box.height, source.top + source.height); ++y) {
        const std::uint32_t* from = source.words.data() + std::size_t(y - source.top) * std::size_t(source.width) +
                                    std::size_t(x0 - source.left);
        // The opacity is applied in a scratch row, so the source stays unchanged and the mode's
        // row function needs no opacity of its own. At level 255 the words are copied as they are.
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = level == 255 ? from[i] : faded(from[i], level);
        info.row(box.words.data() + std::size_t(y - box.top) * std::size_t(box.width) + std::size_t(x0 - box.left),
                 row.data(), int(row.size()));
    }
}

// Members are painted in list order, each over the result of those before it, so the first one
// lies lowest. The opacity passed in is multiplied into that of the direct members.
bool kyPhotoshopFileImporter::compositeGroup(const PsdLayerNode& group, float opacity, PsdPixels& box)
{
    for (const PsdLayerNode& member : group.members) {
        const PsdLayerRecord& r = m_stream->layers[std::size_t(member.record)];
        // A hidden member is left out together with its contents. groupBounds makes the same test,
        // so the box and the picture agree on what counts.
        if ((r.flags & 2) != 0)
            continue;
        const float memberOpacity = opacity * float(r.opacity) / 255.0f;
        // Such a group gets no buffer: its members blend straight with what is already in the box,
        // and its opacity is handed down to them.
        if (member.group && psdGroupPassesThrough(r)) {
            if (!compositeGroup(member, memberOpacity, box))
                return false;
        } else if (member.group) {
            // Any other group is first composited on its own at full opacity over a clear buffer
            // and then laid on the box as one picture. Fading its members singly would let
            // overlapping ones show through each other.
            PsdPixels inner{box.left, box.top, box.width, box.height, {}};
            inner.words.assign(box.words.size(), 0u);
            // Each nested group of this kind counts another whole box, so deep nesting of large
            // groups can reach the pixel limit.
            if (!countPixels(std::int64_t(inner.words.size())) || !compositeGroup(member, 1.0f, inner))
                return false;
            compositeOnto(box, inner, psdBlendModeOf(r, true), memberOpacity);
        } else {
            PsdPixels pixels;
            if (!recordPixels(member.record, pixels))
                return false;
            compositeOnto(box, pixels, psdBlendModeOf(r, false), memberOpacity);
        }
        // Members without pixels do not come to the test in assembleImage, hence one more here.
        if (cancelled(m_task))
            return false;
    }
    return true;
}

// The box around a group's visible pixel records (top-left origin), in
// 64 bits: the records' boxes come from the file.
struct GroupBounds {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    // As long as this is false the four edges are mere zeros and not a box.
    bool any = false;
};

// Nested groups widen the same bounds, so the outermost caller starts with a fresh object. Hidden
// members and records without area do not widen the box.
void groupBounds(const PsdLayerNode& group, const std::vector<PsdLayerRecord>& records, GroupBounds& bounds)
{
    for (const PsdLayerNode& member : group.members) {
        const PsdLayerRecord& r = records[std::size_t(member.record)];
        if ((r.flags & 2) != 0)
            continue;
        if (member.group) {
            groupBounds(member, records, bounds);
            continue;
        }
        if (r.width == 0 || r.height == 0)
            continue;
        // The first box replaces the zeros. Taking the minimum with them would pull in the
        // document's origin: a lone box from 50 to 80 would become 0 to 80.
        if (!bounds.any) {
            bounds = GroupBounds{r.left, r.top, r.right, r.bottom, true};
            continue;
        }
        bounds.left = std::min<std::int64_t>(bounds.left, r.left);
        bounds.top = std::min<std::int64_t>(bounds.top, r.top);
        bounds.right = std::max<std::int64_t>(bounds.right, r.right);
        bounds.bottom = std::max<std::int64_t>(bounds.bottom, r.bottom);
    }
}

// Handles three sources: a group to be merged, a pixel record, and the merged image whose planes
// are already in d. The layer enters the result as the last step, so a failure leaves no
// half-built layer in the stack.
bool kyPhotoshopFileImporter::buildLayer(PsdLayerDescriptor& d, float base, float step)
{
    const int documentHeight = int(PsdStream::header(m_stream)->rows);
    const PsdLayerRecord* record = d.hasRecord ? PsdStream::layerRecord(m_stream, d.recordIndex) : nullptr;
    kyLayerRecord layer;
    layer.name = d.name;
    layer.opacity = d.opacity;
    layer.blendMode = d.blendMode;
    // Flag value 2 hides a layer and value 1 locks it. A hidden group around it also makes it
    // invisible, as the group itself is not kept.
    if (record) {
        layer.visible = (record->flags & 2) == 0 && !d.groupHidden;
        layer.locked = (record->flags & 1) != 0;
        layer.colorTag = record->colourTag;
    }
    if (d.mergedGroup) {
        GroupBounds bounds;
        groupBounds(*d.mergedGroup, m_stream->layers, bounds);
        // Held to the document, whose size is checked: the members' boxes
        // together could be larger than any image.
        const PsdHeader& h = *PsdStream::header(m_stream);
        PsdPixels box;
        // A group reaching from -50 to 120 in a document 100 wide gets left 0 and width 100. One
        // wholly beside the document gets width 0.
        box.left = int(std::clamp<std::int64_t>(bounds.left, 0, h.columns));
        box.top = int(std::clamp<std::int64_t>(bounds.top, 0, h.rows));
        box.width = int(std::clamp<std::int64_t>(bounds.right, 0, h.columns)) - box.left;
        box.height = int(std::clamp<std::int64_t>(bounds.bottom, 0, h.rows)) - box.top;
        // A group with nothing visible inside the document still becomes a layer, only without an
        // image, so the number of layers matches the count in describePsdDocument.
        if (bounds.any && box.width > 0 && box.height > 0) {
            box.words.assign(std::size_t(box.width) * std::size_t(box.height), 0u);
            // Compositing starts at opacity 1 because the group's own opacity is already on the
            // layer; applying it here too would count it twice.
            if (!countPixels(std::int64_t(box.words.size())) || !compositeGroup(*d.mergedGroup, 1.0f, box))
                return false;
            auto* image = new ilMBMemoryImg(ilSize(box.width, box.height, 1, 4), ilUInt8, ilInterleaved);
            layer.image = image;
            auto* words = static_cast<std::uint32_t*>(image->getBuffer());
            if (!words)
                return false;
            for (int y = 0; y < box.height; ++y)
                std::copy_n(box.words.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(box.width)),
                            std::size_t(box.width), words + std::size_t(box.height - 1 - y) * std::size_t(box.width));
            layer.x = box.left;
            // Layer positions are measured from the document's bottom: in a document 100 high, a
            // box with top 10 and height 30 gets y = 100 - 40 = 60.
            layer.y = documentHeight - (box.top + box.height);
        }
        kyLog::printf("Paint",
                      "The group \"%s\" was merged into one layer: as separate layers its picture would change",
                      d.name.c_str());
        if (m_task)
            m_task->setFractionDone(base + step);
        // The result is kept top layer first while the units arrive from the bottom up, so each
        // layer goes in front of those already there.
        m_result.document.layers.insert(m_result.document.layers.begin(), std::move(layer));
        return true;
    }
    layer.x = d.left;
    layer.y = documentHeight - d.bottom;
    const std::size_t pixels = std::size_t(d.width) * std::size_t(d.height);
    // A layer without area is kept, with its name and position but no image.
    if (pixels != 0) {
        if (!countPixels(std::int64_t(pixels)))
            return false;
        // The merged image has no record and brings its planes with it, so there is nothing to
        // read for it here.
        if (record && !readPlanes(d, pixels))
            return false;
        auto* image = new ilMBMemoryImg(ilSize(d.width, d.height, 1, 4), ilUInt8, ilInterleaved);
        layer.image = image;
        auto* words = static_cast<std::uint32_t*>(image->getBuffer());
        if (!words || !assembleImage(d, words, base, step))
            return false;
    }
    m_result.document.layers.insert(m_result.document.layers.begin(), std::move(layer));
    return true;
}

void kyPhotoshopFileImporter::build()
{
    if (m_layers.empty()) {
        // Replaces the size that readPsdDocument set beforehand; loaded stays false.
        m_result.size = kyDocumentSize{0, 0, 1, 0};
        return;
    }
    // Layers get equal shares of the progress, whatever their size: of four layers, the third runs
    // from 0.5 to 0.75.
    const float step = 1.0f / float(m_layers.size());
    bool complete = true;
    for (std::size_t j = 0; j < m_layers.size() && complete; ++j) {
        complete = buildLayer(m_layers[j], float(j) * step, step);
        // The planes are not needed once the layer is built.
        m_layers[j] = PsdLayerDescriptor();
        if (complete && m_task)
            m_task->setFractionDone(float(j + 1) * step);
    }
    m_result.loaded = complete;
    // The top layer becomes current.
    m_result.document.currentLayer = 1;
}

}  // namespace

void setPsdLayerPixelLimit(std::int64_t pixels) { g_pixelLimit.store(pixels); }

// The layer tree is built here just to be counted, by the same functions as in describeLayers, so
// the number agrees with the layers a complete load makes.
void describePsdDocument(const PsdStream* stream, kyImageFileInfo& info)
{
    const PsdHeader& h = *PsdStream::header(stream);
    info.freeTexts();
    info.setDefaults();
    info.setSize(std::int32_t(h.columns), std::int32_t(h.rows));
    info.resolutionUnit = h.resolutionUnit() + 1;
    info.resolutionX = h.horizontalResolution();
    info.resolutionY = h.verticalResolution();
    // Group records are no layers; the merged image is the one layer of a
    // file without layer records.
    info.layerCount =
        stream->layers.empty() ? 1 : std::int32_t(psdLayerUnits(psdLayerTree(stream->layers), stream->layers).size());
}

std::int64_t psdLayerPixelLimit() { return g_pixelLimit.load(); }

// info is filled in only for a document that is accepted. On each way out the task is marked
// finished unless it was cancelled, so the cancelled state is not overwritten.
PsdReadResult readPsdDocument(const std::string& path, kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    PsdReadResult result;
    PsdStreamHandle stream(PsdStream::open(path));
    // Both tests are needed: open returns null when memory runs out, but a stream carrying an
    // error when the file cannot be opened or parsed.
    if (!stream || PsdStream::error(stream.get()) != PsdStream::None) {
        if (task && !cancelled(task))
            task->setState(kyUtil::TaskStatus::finishedNormally);
        return result;
    }
    const PsdHeader& h = *PsdStream::header(stream.get());
    result.refusal = psdRefusal(h);
    if (result.refusal.empty() && documentSizeAllowed(h.columns, h.rows)) {
        if (info)
            describePsdDocument(stream.get(), *info);
        // Set before the layers are built, so that a load that stops part way still reports the
        // document's size.
        result.size = kyDocumentSize{int(h.columns), int(h.rows), 1, 4};
        result.document.width = int(h.columns);
        result.document.height = int(h.rows);
        result.replacesStack = true;
        if (task) {
            task->setSize(int(h.columns), int(h.rows), std::max(1, h.layerCount));
            task->start(*task);
        }
        kyPhotoshopFileImporter importer(stream.get(), result, task);
        try {
            importer.describeLayers();
            if (stream->layers.empty())
                importer.describeMergedImage();
            importer.build();
        } catch (const std::bad_alloc&) {
            // The layers built so far stay.
            result.loaded = false;
        }
    }
    if (task && !cancelled(task))
        task->setState(kyUtil::TaskStatus::finishedNormally);
    return result;
}

ilImageRef readPsdFlatImage(const std::string& path, std::string* refusal)
{
    PsdStreamHandle stream(PsdStream::open(path));
    if (!stream || PsdStream::error(stream.get()) != PsdStream::None)
        return ilImageRef();
    const PsdHeader& h = *PsdStream::header(stream.get());
    const std::string why = psdRefusal(h);
    // The text is overwritten even when there is no reason, which clears an older one. It is left
    // as it was when the file could not be opened or parsed.
    if (refusal)
        *refusal = why;
    if (!why.empty() || !documentSizeAllowed(h.columns, h.rows))
        return ilImageRef();
    const int width = int(h.columns), height = int(h.rows);
    MergedPlanes merged;
    try {
        if (!readMergedPlanes(stream.get(), merged))
            return ilImageRef();
    } catch (const std::bad_alloc&) {
        return ilImageRef();
    }
    auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    ilImageRef result(image);
    auto* words = static_cast<std::uint32_t*>(image->getBuffer());
    if (!words)
        return ilImageRef();
    const auto row = [&](const std::shared_ptr<Plane>& p, int r) {
        return p ? p->data() + std::size_t(r) * std::size_t(width) : nullptr;
    };
    // The same turn as in assembleImage, but in one run, as there is no task to report to: with
    // height 10, image row 0 comes from plane row 9.
    for (int y = 0; y < height; ++y) {
        const int r = height - 1 - y;
        assemble(words + std::size_t(y) * std::size_t(width), std::size_t(width), row(merged.red, r),
                 row(merged.green, r), row(merged.blue, r), row(merged.transparency, r));
    }
    return result;
}
