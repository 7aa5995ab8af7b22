#include "fileformats/psd/psd_reader.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/psd/psd_colour.h"
#include "fileformats/psd/psd_stream.h"
#include "foundation/threads/task_status.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/layer_blend_modes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<std::int64_t> g_pixelLimit{16LL * 40960000LL};

constexpr int kStripRows = 128;

bool cancelled(const kyUtil::TaskStatus* task) { return task && task->isCancelled(); }

using Plane = PsdPlane;

// One layer to be built, with its planes (rows top first).
struct PsdLayerDescriptor {
    int channels = 0;
    std::string name;
    int blendMode = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    float opacity = 1.0f;
    // A group around the layer is hidden.
    bool groupHidden = false;
    int recordIndex = 0;
    bool hasRecord = false;
    int width = 0, height = 0;
    std::shared_ptr<Plane> red, green, blue, transparency;
};

// Premultiplied paint-core words from the planes: red lowest, alpha highest.
void assemble(std::uint32_t* out, std::size_t n, const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b,
              const std::uint8_t* a)
{
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t red = r ? r[i] : 0, green = g ? g[i] : 0, blue = b ? b[i] : 0, alpha = a ? a[i] : 255;
        if (alpha != 255) {
            red = (alpha * red + 128) / 255;
            green = (alpha * green + 128) / 255;
            blue = (alpha * blue + 128) / 255;
        }
        out[i] = alpha << 24 | blue << 16 | green << 8 | red;
    }
}

// The merged image as 8-bit planes: red, green, blue and, when the file has
// a channel after its colours, the transparency (straight colour beside it).
// Files whose merged image has no such channel read as opaque, as before.
struct MergedPlanes {
    std::shared_ptr<Plane> red, green, blue, transparency;
};

bool readMergedPlanes(PsdStream* stream, MergedPlanes& out)
{
    const PsdHeader& h = *PsdStream::header(stream);
    const int colours = psdColourChannels(h.mode);
    const int wanted = std::min<int>(h.channels, colours + 1);
    const std::size_t pixels = std::size_t(h.columns) * std::size_t(h.rows);
    const std::size_t sampleBytes = h.depth == 16 ? 2 : 1;
    if (!PsdStream::mergedImageFits(stream, int(h.columns), int(h.rows), pixels * sampleBytes * std::size_t(wanted)))
        return false;
    std::vector<std::uint8_t> merged(pixels * sampleBytes * std::size_t(wanted));
    if (!PsdStream::readMergedImage(stream, int(h.columns), int(h.rows), merged.data(), merged.size()))
        return false;
    std::vector<std::shared_ptr<Plane>> planes;
    for (int k = 0; k < wanted; ++k) {
        const auto first = merged.begin() + std::ptrdiff_t(pixels * sampleBytes * std::size_t(k));
        auto plane = std::make_shared<Plane>(first, first + std::ptrdiff_t(pixels * sampleBytes));
        if (sampleBytes == 2) {
            psdReduceTo8Bits(plane->data(), pixels);
            plane->resize(pixels);
        }
        planes.push_back(std::move(plane));
    }
    if (wanted > colours) {
        out.transparency = planes.back();
        planes.pop_back();
    }
    psdToRgb(h, planes, pixels, out.red, out.green, out.blue);
    return out.red && out.green && out.blue;
}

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

    PsdStream* m_stream;
    PsdReadResult& m_result;
    kyUtil::TaskStatus* m_task;
    std::vector<PsdLayerDescriptor> m_layers;
    std::int64_t m_pixelsBuilt = 0;
};

// Section types of the "lsct" block: the records that open a group (shown
// open or closed in the writer's panel) and the divider that ends it.
constexpr std::uint32_t kOpenGroup = 1, kClosedGroup = 2, kGroupEnd = 3;

// What the groups around a record give it: hidden when any of them is
// hidden, its opacity multiplied by theirs.
struct GroupEffect {
    bool hidden = false;
    float opacity = 1.0f;
};

// Records run from the bottom of the stack up, so a group's header comes
// after its members and its divider before them: walking down from the top
// meets the header first.
std::vector<GroupEffect> groupEffects(const std::vector<PsdLayerRecord>& records)
{
    std::vector<GroupEffect> effects(records.size());
    std::vector<GroupEffect> open(1);
    for (std::size_t i = records.size(); i-- > 0;) {
        const PsdLayerRecord& r = records[i];
        effects[i] = open.back();
        if (r.sectionType == kOpenGroup || r.sectionType == kClosedGroup) {
            GroupEffect inner = open.back();
            inner.hidden = inner.hidden || (r.flags & 2) != 0;
            inner.opacity *= float(r.opacity) / 255.0f;
            open.push_back(inner);
        } else if (r.sectionType == kGroupEnd && open.size() > 1) {
            open.pop_back();
        }
    }
    return effects;
}

void kyPhotoshopFileImporter::describeLayers()
{
    const std::vector<GroupEffect> effects = groupEffects(m_stream->layers);
    for (std::size_t i = 0; i < m_stream->layers.size(); ++i) {
        const PsdLayerRecord& r = m_stream->layers[i];
        // Group headers and dividers carry structure, not pixels.
        if (r.sectionType == kOpenGroup || r.sectionType == kClosedGroup || r.sectionType == kGroupEnd)
            continue;
        PsdLayerDescriptor d;
        d.groupHidden = effects[i].hidden;
        d.channels = int(r.channels.size());
        d.name = r.name;
        d.blendMode = int(paintcore::LayerBlendModeOfPsdKey(r.blendKey).mode);
        d.top = r.top;
        d.left = r.left;
        d.bottom = r.bottom;
        d.right = r.right;
        d.opacity = float(r.opacity) / 255.0f * effects[i].opacity;
        d.recordIndex = int(i);
        d.hasRecord = true;
        d.width = r.width;
        d.height = r.height;
        m_layers.push_back(std::move(d));
    }
}

void kyPhotoshopFileImporter::describeMergedImage()
{
    const PsdHeader& h = *PsdStream::header(m_stream);
    MergedPlanes merged;
    if (!readMergedPlanes(m_stream, merged))
        return;
    PsdLayerDescriptor d;
    d.channels = merged.transparency ? 4 : 3;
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

bool kyPhotoshopFileImporter::buildLayer(PsdLayerDescriptor& d, float base, float step)
{
    const int documentHeight = int(PsdStream::header(m_stream)->rows);
    const std::size_t pixels = std::size_t(d.width) * std::size_t(d.height);
    const PsdLayerRecord* record = d.hasRecord ? PsdStream::layerRecord(m_stream, d.recordIndex) : nullptr;
    kyLayerRecord layer;
    layer.name = d.name;
    layer.opacity = d.opacity;
    layer.blendMode = d.blendMode;
    layer.x = d.left;
    layer.y = documentHeight - d.bottom;
    if (record) {
        layer.visible = (record->flags & 2) == 0 && !d.groupHidden;
        layer.locked = (record->flags & 1) != 0;
        layer.colorTag = record->colourTag;
    }
    if (pixels != 0) {
        m_pixelsBuilt += std::int64_t(pixels);
        if (m_pixelsBuilt > psdLayerPixelLimit())
            return false;
        if (record) {
            const PsdHeader& h = *PsdStream::header(m_stream);
            const int colours = psdColourChannels(h.mode);
            const std::size_t sampleBytes = h.depth == 16 ? 2 : 1;
            std::vector<std::shared_ptr<Plane>> colour(static_cast<std::size_t>(colours));
            for (std::size_t k = 0; k < record->channels.size(); ++k) {
                const int id = record->channels[k].id;
                if (id < -1 || id >= colours)
                    continue;
                auto plane = std::make_shared<Plane>(pixels * sampleBytes);
                if (!PsdStream::readChannel(m_stream, d.recordIndex, int(k), plane->data(), plane->size()))
                    return false;
                if (sampleBytes == 2) {
                    psdReduceTo8Bits(plane->data(), pixels);
                    plane->resize(pixels);
                }
                (id < 0 ? d.transparency : colour[std::size_t(id)]) = plane;
            }
            psdToRgb(h, colour, pixels, d.red, d.green, d.blue);
        }
        // A single colour plane stands for all three.
        const std::shared_ptr<Plane> only = d.red ? d.red : d.green ? d.green : d.blue;
        if (!d.red || !d.green || !d.blue) {
            if (!d.red)
                d.red = only;
            if (!d.green)
                d.green = only;
            if (!d.blue)
                d.blue = only;
        }
        auto* image = new ilMBMemoryImg(ilSize(d.width, d.height, 1, 4), ilUInt8, ilInterleaved);
        layer.image = image;
        auto* words = static_cast<std::uint32_t*>(image->getBuffer());
        if (!words)
            return false;
        const auto row = [&](const std::shared_ptr<Plane>& p, int r) {
            return p ? p->data() + std::size_t(r) * std::size_t(d.width) : nullptr;
        };
        // Image rows run bottom-up, plane rows top-down; strips of 128 rows
        // keep progress and cancellation responsive.
        const int strips = (d.height + kStripRows - 1) / kStripRows;
        for (int n = 0; n < strips; ++n) {
            const int first = n * kStripRows, last = std::min(d.height, first + kStripRows);
            for (int y = first; y < last; ++y) {
                const int r = d.height - 1 - y;
                assemble(words + std::size_t(y) * std::size_t(d.width), std::size_t(d.width), row(d.red, r),
                         row(d.green, r), row(d.blue, r), row(d.transparency, r));
            }
            if (m_task)
                m_task->setFractionDone(base + step * float(n + 1) / float(strips));
            if (cancelled(m_task))
                return false;
        }
    }
    m_result.document.layers.insert(m_result.document.layers.begin(), std::move(layer));
    return true;
}

void kyPhotoshopFileImporter::build()
{
    if (m_layers.empty()) {
        m_result.size = kyDocumentSize{0, 0, 1, 0};
        return;
    }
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

std::int64_t psdLayerPixelLimit() { return g_pixelLimit.load(); }

PsdReadResult readPsdDocument(const std::string& path, kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    PsdReadResult result;
    PsdStreamHandle stream(PsdStream::open(path));
    if (!stream || PsdStream::error(stream.get()) != PsdStream::None) {
        if (task && !cancelled(task))
            task->setState(kyUtil::TaskStatus::finishedNormally);
        return result;
    }
    const PsdHeader& h = *PsdStream::header(stream.get());
    result.refusal = psdRefusal(h);
    if (result.refusal.empty() && documentSizeAllowed(h.columns, h.rows)) {
        if (info) {
            info->freeTexts();
            info->setDefaults();
            info->resolutionUnit = h.resolutionUnit() + 1;
            info->resolutionX = h.horizontalResolution();
            info->resolutionY = h.verticalResolution();
        }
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
    for (int y = 0; y < height; ++y) {
        const int r = height - 1 - y;
        assemble(words + std::size_t(y) * std::size_t(width), std::size_t(width), row(merged.red, r),
                 row(merged.green, r), row(merged.blue, r), row(merged.transparency, r));
    }
    return result;
}
