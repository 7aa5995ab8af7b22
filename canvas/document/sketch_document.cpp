/*
 * Holds the open document: its path, type, resolution, modified count and undo manager, while the
 * layers themselves live in the paint core. Loading takes a pending image, a pen file or an image
 * file, falls back to a blank canvas, and then clears the undo history. Saving flattens the stack
 * into one picture and hands it with the stack to a threaded job; the save-as variants swap the
 * path, call save() and put back what must not change. The holder functions at the end own the
 * single document and replace it as a whole.
 */
#include "canvas/document/sketch_document.h"
#include "canvas/document/canvas_operations.h"

#include "actions/undo/paint_core_undo.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/document_units.h"
#include "canvas/document/threaded_jobs.h"
#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/file.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/preferences/user_preference.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using paintcore::PaintManager;

namespace {

constexpr int kCurrentStack = -2;
// Both directions keep to these limits: setResolution refuses a value outside them, and
// resolution() reports the default instead of one.
constexpr float kSmallestResolution = 0.001f;
constexpr float kLargestResolution = 100000.0f;
constexpr float kDefaultResolution = 100.0f;
// TIFF resolution units.
constexpr int kTiffPerInch = 2;
constexpr int kTiffPerCentimetre = 3;
// The preference-reset kind that resets the document's preferences.
constexpr int kDocumentPreferencesReset = 8;

ZnSketchDocument* g_document = nullptr;

const char16_t* const kSaveForDeviceResolution = u"Save for iOS Resolution";

// The sixteen keys a document reset puts back, and one more that belongs
// with them.
const char16_t* const kDocumentPreferenceKeys[] = {
    u"New Canvas Size From Window",
    u"New Canvas Width",
    u"New Canvas Width Unit",
    u"New Canvas Height",
    u"New Canvas Height Unit",
    u"New Canvas Resolution",
    u"New Canvas Resolution Unit",
    u"Undo Queue Size",
    u"Display Layers Introduction",
    u"Enable Scroll Bars",
    u"Page Up Is Previous",
    u"Import a image into a new layer",
    u"Default save format is Tiff",
    u"Default background is transparent",
    u"Default symmetry stop at center",
    kSaveForDeviceResolution,
    u"Default file location is icloud",
};

bool sameFormat(const kyString::CString& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

bool isOneOf(const kyString::CString& format, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (sameFormat(format, name))
            return true;
    return false;
}

// The default 4 is also the code that updateDeviceResolutionCode stores for a size not in its
// table.
int* deviceResolutionPreference() { return kyUserPreferenceInt::registerOrGet(kSaveForDeviceResolution, 4); }

// Four interleaved 8-bit channels make a pixel exactly one 32-bit word, which is what the pixel
// buffers in this code rely on.
ilImageRef newPicture(int width, int height)
{
    return ilImageRef(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
}

// The picture over opaque white (premultiplied: each channel gains the
// white that the alpha leaves showing).
ilImageRef overWhite(ilImage* image)
{
    const int width = image->getXsize(), height = image->getYsize();
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    const ilTile whole(0, 0, 0, width, height, 1);
    image->readTile(whole, pixels.data(), whole);
    for (std::uint32_t& word : pixels) {
        // The alpha is the top byte. With alpha 128 and a channel of 64, 127 is uncovered and the
        // channel becomes 191. The three lower bytes are treated alike, so their colour order does
        // not matter.
        const std::uint32_t uncovered = 255u - (word >> 24);
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            // The limit matters when a channel is larger than its alpha: a sum above 255 would
            // spill into the neighbouring channel's bits.
            const std::uint32_t channel = std::min(255u, ((word >> shift) & 0xFFu) + uncovered);
            out |= channel << shift;
        }
        word = out;
    }
    ilImageRef white = newPicture(width, height);
    white->writeTile(whole, pixels.data(), whole);
    return white;
}

// Blur and sharpen off, undo records suspended, for one load.
class LoadScope {
public:
    // Undo is suspended first, in the initializer list, so it is already off when the body changes
    // the two modes. The destructor goes the other way and restores undo last.
    LoadScope()
        : m_undoWasSuspended(PaintManager::Instance().SetUndoSuspended(true)),
          m_blur(PaintManager::Instance().blurMode != 0),
          m_sharpen(PaintManager::Instance().sharpenMode != 0)
    {
        PaintManager::Instance().SetBlurMode(false, false);
        PaintManager::Instance().SetSharpenMode(false, false);
    }
    ~LoadScope()
    {
        PaintManager& paint = PaintManager::Instance();
        paint.SetBlurMode(m_blur, false);
        paint.SetSharpenMode(m_sharpen, false);
        paint.SetUndoSuspended(m_undoWasSuspended);
    }
    // A copy would restore the saved modes a second time.
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    bool m_undoWasSuspended, m_blur, m_sharpen;
};

int addEmptyLayer(int stack)
{
    return PaintManager::Instance().AddLayer(nullptr, nullptr, 0, 0, 0, stack, 0, 0, 0, -2, 0, 0, 0);
}

}  // namespace

// Returns a null reference when the canvas has no area or the render gives no picture of at least
// the canvas size. The pixels are copied into a new picture, so the caller does not hold on to the
// paint core's composite.
ilImageRef flatCopyOfStack(int stack)
{
    PaintManager& paint = PaintManager::Instance();
    int x = 0, y = 0, width = 0, height = 0;
    paint.GetCanvasSize(&x, &y, &width, &height, stack);
    if (width < 1 || height < 1)
        return ilImageRef();
    paint.AddDirtyRect(ilTile(x, y, 0, width, height, 1), stack);
    ilImage* composite = paint.RenderStackImage(stack, 0);
    // A composite larger than the canvas is accepted, and the canvas-sized part from its origin is
    // read; a smaller one could not fill the tile.
    if (!composite || composite->getXsize() < width || composite->getYsize() < height)
        return ilImageRef();
    ilImageRef flat = newPicture(width, height);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    const ilTile whole(0, 0, 0, width, height, 1);
    composite->readTile(whole, pixels.data(), whole);
    flat->writeTile(whole, pixels.data(), whole);
    return flat;
}

std::function<void()> ZnSketchDocument::connectUndoListeners;
std::function<void(float& squish, float& angle)> ZnSketchDocument::brushSquishAndAngle;

// The preferences used later are kept as pointers and read at the time of use. They must be set
// before the body runs, because createUndoManager reads the queue size and applyDefaultBackground
// the background choice.
ZnSketchDocument::ZnSketchDocument()
    : m_sizeFromWindow(kyUserPreferenceBool::registerOrGet(u"New Canvas Size From Window", true)),
      m_newWidth(kyUserPreferenceFloat::registerOrGet(u"New Canvas Width", 1024.0f)),
      m_newWidthUnit(kyUserPreferenceString::registerOrGet(u"New Canvas Width Unit", kyString::IString(u"pixel"))),
      m_newHeight(kyUserPreferenceFloat::registerOrGet(u"New Canvas Height", 1024.0f)),
      m_newHeightUnit(kyUserPreferenceString::registerOrGet(u"New Canvas Height Unit", kyString::IString(u"pixel"))),
      m_newResolution(kyUserPreferenceFloat::registerOrGet(u"New Canvas Resolution", kDefaultResolution)),
      m_newResolutionUnit(
          kyUserPreferenceString::registerOrGet(u"New Canvas Resolution Unit", kyString::IString(u"pixels/inch"))),
      m_undoQueueSize(kyUserPreferenceUInt::registerOrGet(u"Undo Queue Size", 30)),
      m_transparentBackground(kyUserPreferenceBool::registerOrGet(u"Default background is transparent", false))
{
    // These values are not used here; the calls register the keys with their defaults.
    kyUserPreferenceBool::registerOrGet(u"Display Layers Introduction", true);
    kyUserPreferenceBool::registerOrGet(u"Enable Scroll Bars", true);
    kyUserPreferenceBool::registerOrGet(u"Page Up Is Previous", true);
    kyUserPreferenceBool::registerOrGet(u"Import a image into a new layer", false);
    kyUserPreferenceBool::registerOrGet(u"Default save format is Tiff", true);
    kyUserPreferenceBool::registerOrGet(u"Default symmetry stop at center", false);
    kyPreferenceResetEventHandler::registerHandler(this);
    createUndoManager();
    applyDefaultBackground();
}

ZnSketchDocument::~ZnSketchDocument()
{
    // The history is cleared while the manager still exists, since setting the global manager to
    // null deletes it. If another manager has taken its place, undoManager() gives null and that
    // one is left alone.
    clearUndo();
    if (undoManager())
        kyUndo::Manager::setGlobal(nullptr);
    if (undoDocument() == this)
        setUndoDocument(nullptr);
    kyPreferenceResetEventHandler::unregisterHandler(this);
}

void ZnSketchDocument::createUndoManager()
{
    m_undoManager = createDocumentUndoManager();
    // The limit is applied while the number is still unsigned, so a huge preference cannot turn
    // negative in the conversion to int.
    m_undoManager->setMaxGroups(int(std::min(*m_undoQueueSize, 1000000u)));
    // This must come before clearUndo(): undoManager() forgets a manager that is not the global
    // one, and the new one would be lost.
    kyUndo::Manager::setGlobal(m_undoManager);
    clearUndo();
    if (connectUndoListeners)
        connectUndoListeners();
}

// Go through this function instead of the member: the pointer may refer to a manager that was
// replaced and deleted, and the comparison with the global one drops it without dereferencing it.
kyUndo::Manager* ZnSketchDocument::undoManager()
{
    // Replacing the program-wide manager deletes the one it replaces.
    if (m_undoManager && kyUndo::Manager::global() != m_undoManager)
        m_undoManager = nullptr;
    return m_undoManager;
}

// Empties both histories, the document's groups and the paint core's records. The bridge lock
// covers the clearing of the groups and is released before the paint core is called.
void ZnSketchDocument::clearUndo()
{
    if (undoManager()) {
        auto lock = lockUndoBridge();
        m_undoManager->clearAllGroups();
    }
    PaintManager& paint = PaintManager::Instance();
    paint.ClearUndoHistory();
    paint.UpdateCurrentView();
}

void ZnSketchDocument::applyDefaultBackground()
{
    // One level serves all four channels, giving opaque white or all zeros. save() recognises a
    // transparent background by exactly those four zeros.
    const float level = *m_transparentBackground ? 0.0f : 1.0f;
    const kyColorRGBA colour(level, level, level, level);
    PaintManager::Instance().SetBackgroundColor(&colour, kCurrentStack, 1);
}

void ZnSketchDocument::beforeReset(int kind)
{
    // The kind is a set of bits, so a reset of several groups at once also gets here.
    if (!(kind & kDocumentPreferencesReset))
        return;
    for (const char16_t* key : kDocumentPreferenceKeys)
        kyUserPreference::resetByName(kyString::IString(key));
}

// Counts changes instead of keeping a flag: a change adds one, or takes one away while m_undoing
// is set, so one edit and its undo go 0, 1, 0. The count can go below zero, which also counts as
// modified.
void ZnSketchDocument::setModified(bool changed)
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    if (view && !view->isDisabled() && connectUndoListeners)
        connectUndoListeners();
    const int old = m_modifiedCount;
    if (changed)
        m_modifiedCount += m_undoing ? -1 : 1;
    else
        m_modifiedCount = 0;
    // Listeners hear about a crossing between zero and non-zero: going from 0 to 1 notifies them,
    // from 1 to 2 does not.
    if ((old == 0) != (m_modifiedCount == 0))
        for (const auto& listener : modifiedStateChanged)
            listener(m_modifiedCount != 0);
}

void ZnSketchDocument::setFile(const kyString::IString& path)
{
    m_saveCancelled = false;
    m_path = path;
    m_targetIsNewFile = false;
    // An empty type makes loadFile() or save() work it out from the new path.
    m_fileType = kyString::CString();
}

void ZnSketchDocument::setTemplateFile(const kyString::IString& path, bool isPenFile)
{
    // The path stays empty, so save() refuses until saveAs() names a file; the template is
    // therefore not written over.
    m_path = kyString::IString();
    m_fileType = kyString::CString();
    m_saveCancelled = false;
    m_targetIsNewFile = false;
    m_fromTemplate = true;
    m_templateIsPenFile = isPenFile;
    m_templatePath = path;
}

bool ZnSketchDocument::setSnapshotImage(ZnSnapshotImageSource& snapshot)
{
    m_path = kyString::IString();
    m_fileType = kyString::CString();
    m_saveCancelled = false;
    m_targetIsNewFile = false;
    // The picture waits here until the next load() puts it into a layer and releases it. False
    // means that the snapshot had no image.
    m_pendingImage = snapshot.image();
    m_fromSnapshot = bool(m_pendingImage);
    return m_fromSnapshot;
}

// Created on first need. Until then resolution() reports the default of 100 pixels/inch.
kyImageFileInfo& ZnSketchDocument::ensureFileInfo()
{
    if (!m_fileInfo)
        m_fileInfo = std::make_unique<kyImageFileInfo>();
    return *m_fileInfo;
}

// With the path gone, a later save() cannot write the blank canvas over the file that failed to
// open.
void ZnSketchDocument::forgetFailedSource()
{
    m_path = kyString::IString();
    m_templatePath = kyString::IString();
    m_fileType = kyString::CString();
    m_readOnly = false;
    m_fromTemplate = false;
}

// Replaces the contents of the stack and returns a picture whose size is that of the canvas. The
// result is null when neither a source nor a size is at hand, as with a new canvas sized from the
// window.
ilImageRef ZnSketchDocument::load(int stack)
{
    m_saveCancelled = false;
    ilImageRef result;
    {
        LoadScope scope;
        PaintManager& paint = PaintManager::Instance();
        // The load replaces every layer but the selection's: a selection
        // the paint core refused to commit (it told the user) is taken out
        // of play, so that it does not mask the new document's paint.
        bool refused = false;
        paint.CommitSelectionLayer(stack, &refused);
        if (refused)
            paint.SetSelectionLayerActive(stack, 0);
        // A path of the document's own goes before the template's.
        const kyString::IString source = !m_path.isEmpty() || !m_fromTemplate ? m_path : m_templatePath;
        if (m_pendingImage) {
            paint.ClearLayerStack(stack);
            paint.AddLayer(m_pendingImage.get(), nullptr, 0, 0, 0, stack, 0, 0, 0, -2, 0, 0, 0);
            if (m_fromSnapshot) {
                // The position is read straight after each AddLayer, because the naming relies on
                // the added layer being the current one.
                const int snapshot = paint.GetCurrentLayerPosition(stack);
                paint.SetLayerName(kSnapshotLayerName, snapshot, stack);
                // The captured picture is locked, while the empty layer added next is left
                // unlocked for drawing.
                paint.SetLayerLocked(1, snapshot, stack);
                addEmptyLayer(stack);
                paint.SetLayerName(kAnnotationLayerName, paint.GetCurrentLayerPosition(stack), stack);
                setModified(true);
            }
            // This picture carries the size alone; the pixels went into the layer above.
            result = newPicture(m_pendingImage->getXsize(), m_pendingImage->getYsize());
            m_pendingImage = ilImageRef();
        } else if (m_templateIsPenFile) {
            result = loadPenFile(stack, source);
        } else if (!source.isEmpty()) {
            result = loadFile(stack, source);
        }
        // A failed or cancelled load ends here too, so the stack is left with a fresh layer in
        // place of a half-loaded file.
        if (!result)
            result = prepareBlankCanvas(stack);
    }
    // Runs after the scope has restored the undo state, so no step belonging to the previous
    // contents remains.
    clearUndo();
    return result;
}

ilImageRef ZnSketchDocument::loadPenFile(int stack, const kyString::IString& source)
{
    if (source.isEmpty())
        return ilImageRef();
    PaintManager& paint = PaintManager::Instance();
    paint.ClearLayerStack(stack);
    addEmptyLayer(stack);
    float squish = 1.0f, angle = 0.0f;
    if (brushSquishAndAngle)
        brushSquishAndAngle(squish, angle);
    std::string format(m_fileType.c_str());
    ilImageRef image = kyImageFileManager::get().importPenFile(kyOS::Filename(source), stack, format, squish, angle);
    // The importer works on a std::string, so the type is copied out for the call and back
    // afterwards.
    m_fileType = kyString::CString(format.c_str());
    if (!image)
        forgetFailedSource();
    if (m_fromTemplate) {
        m_fileType = kyString::CString();
        m_readOnly = false;
    }
    setModified(true);
    return image;
}

ilImageRef ZnSketchDocument::loadFile(int stack, const kyString::IString& source)
{
    kyImageFileInfo& info = ensureFileInfo();
    // A template's file is only read: the document itself has no file.
    const bool writable = !m_path.isEmpty() && kyOS::isWritable(kyOS::Filename(m_path));
    // Looked up for the document's own file; for a template the job starts with an empty format.
    if (m_fileType.isEmpty() && !m_path.isEmpty())
        m_fileType = kyString::CString(kyImageFileManager::get().getFileType(kyOS::Filename(m_path)).c_str());
    std::string format(m_fileType.c_str());
    bool saveAsRequired = false;
    ZnThreadedTaskOpenFile job(source, stack, format, saveAsRequired, &info);
    const int state = runThreadedTask(job);
    // Assigned after each run, so a message from an earlier failure does not linger.
    m_openError = kyString::IString(job.failure().c_str(), kyString::UTF8Encoding);
    ilImageRef result;
    if (state == kyUtil::TaskStatus::finishedNormally && job.image()) {
        m_readOnly = !writable;
        result = ilImageRef(job.image());
    } else if (state == kyUtil::TaskStatus::cancelRequested) {
        // Opening shares this flag with saving; it lets a caller tell a cancelled load from a
        // failed one.
        m_saveCancelled = true;
    }
    if (!result)
        forgetFailedSource();
    // A template has no path and so counted as not writable above, which marked the document
    // read-only. That mark and the template's type are taken back, since the document will be
    // saved to a file of its own.
    if (m_fromTemplate) {
        m_fileType = kyString::CString();
        m_readOnly = false;
    }
    return result;
}

ilImageRef ZnSketchDocument::prepareBlankCanvas(int stack)
{
    // The resolution has to be settled before the sizes, because toPixels() reads it back. A
    // requested pair that is out of range or has an unknown unit is refused, and the preference is
    // tried.
    if (!setResolution(requestedResolution, requestedResolutionUnit))
        setResolution(*m_newResolution, resolutionUnitFromKey(*m_newResolutionUnit));
    int width = 0, height = 0;
    if (requestedWidth != 0 && requestedHeight != 0) {
        width = requestedWidth;
        height = requestedHeight;
    } else if (!*m_sizeFromWindow) {
        width = toPixels(*m_newWidth, lengthUnitFromKey(*m_newWidthUnit));
        height = toPixels(*m_newHeight, lengthUnitFromKey(*m_newHeightUnit));
    }
    ilImageRef result;
    PaintManager& paint = PaintManager::Instance();
    // Either side being 0 means that no size was settled, for instance when the window decides or
    // a stored unit key is unknown. The result then stays null, but the stack still gets its empty
    // layer.
    if (width != 0 && height != 0) {
        if (!paint.IsImageSizeAllowed(width, height)) {
            // Each side is limited by itself, so the proportions can change. A size that the paint
            // core accepts is left as it is.
            width = std::clamp(width, kSmallestNewSide, kLargestNewSide);
            height = std::clamp(height, kSmallestNewSide, kLargestNewSide);
        }
        result = newPicture(width, height);
    }
    paint.ClearLayerStack(stack);
    const int handle = addEmptyLayer(stack);
    paint.SetLayerImage(nullptr, handle, kCurrentStack);
    return result;
}

void ZnSketchDocument::resolution(float& value, int& unit) const
{
    value = kDefaultResolution;
    unit = 0;
    if (!m_fileInfo)
        return;
    value = float(m_fileInfo->resolutionX);
    // Any other stored unit becomes -1, and the test below then replaces value and unit together,
    // so that a number is not shown with the wrong unit.
    unit = m_fileInfo->resolutionUnit == kTiffPerInch ? 0 : m_fileInfo->resolutionUnit == kTiffPerCentimetre ? 1 : -1;
    if (value < kSmallestResolution || value > kLargestResolution || unit == -1) {
        value = kDefaultResolution;
        unit = 0;
    }
}

bool ZnSketchDocument::setResolution(float value, int unit)
{
    int tiffUnit = 0;
    switch (unit) {
    case 0:
        tiffUnit = kTiffPerInch;
        break;
    case 1:
        tiffUnit = kTiffPerCentimetre;
        break;
    case 2:
        // TIFF has no unit for millimetres, so 5 pixels/mm is stored as 50 pixels/cm, and
        // resolution() later reports it that way. The range test below sees the converted number.
        value = value * 10.0f;
        tiffUnit = kTiffPerCentimetre;
        break;
    default:
        return false;
    }
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(value >= kSmallestResolution && value <= kLargestResolution))
        return false;
    kyImageFileInfo& info = ensureFileInfo();
    info.resolutionX = value;
    info.resolutionY = value;
    info.resolutionUnit = tiffUnit;
    return true;
}

int ZnSketchDocument::toPixels(float value, int lengthUnit) const
{
    float resolutionValue = 0.0f;
    int resolutionUnitIndex = 0;
    resolution(resolutionValue, resolutionUnitIndex);
    // A preference can hold any number: held to what an int takes.
    const float pixels = convertToUnit(value, lengthUnit, 0, resolutionValue, resolutionUnitIndex) + 0.5f;
    return int(std::clamp(pixels, -1.0e9f, 1.0e9f));
}

int ZnSketchDocument::deviceResolutionCode() const { return *deviceResolutionPreference(); }

// Acts for QMP files alone. Width and height must match in that order: 768 by 1024 gives 2, while
// 1024 by 768 gives 4.
void ZnSketchDocument::updateDeviceResolutionCode(int width, int height)
{
    const std::string format = kyImageFileManager::get().getFileType(kyOS::Filename(m_path));
    if (::strcasecmp(format.c_str(), "QMP") != 0)
        return;
    struct Size {
        int width, height, code;
    };
    const Size sizes[] = {{400, 600, 0}, {682, 1024, 1}, {768, 1024, 2}, {1536, 2048, 3}};
    int code = 4;
    for (const Size& size : sizes)
        if (size.width == width && size.height == height)
            code = size.code;
    *deviceResolutionPreference() = code;
}

// Writes to the current path. On failure m_saveError holds the reason; after a cancelled write it
// can stay empty, with m_saveCancelled set instead.
bool ZnSketchDocument::save()
{
    m_saveError = kyString::IString();
    if (m_path.isEmpty())
        return false;
    PaintManager& paint = PaintManager::Instance();
    // Finishes the edit in progress before the stack is flattened below.
    paint.FinishCurrentLayerEdit();
    ZnSketchViewController* view = ZnSketchViewController::current();
    const int stack = view ? view->stackId() : paint.GetCurrentStackIndex();
    paint.InvalidateCurrentStack(1, 1);
    ilImageRef flat = flatCopyOfStack(stack);
    if (!flat) {
        m_saveError = kyString::IString(u"The picture could not be prepared for saving.");
        return false;
    }
    // A type already known, such as the one found at loading, goes before the one derived from the
    // path; TIFF is the last resort.
    if (m_fileType.isEmpty())
        m_fileType = kyString::CString(kyImageFileManager::get().getFileType(kyOS::Filename(m_path)).c_str());
    if (m_fileType.isEmpty())
        m_fileType = kyString::CString("TIFF");

    bool saved = false;
    const kyColorRGBA* background = paint.GetBackgroundColor(stack);
    const bool transparent =
        background && background->r == 0.0f && background->g == 0.0f && background->b == 0.0f && background->a == 0.0f;
    if (sameFormat(m_fileType, "QMP")) {
        // There is no writer for this format; saying so beats a silent
        // success that leaves the file as it was.
        m_saveError = kyString::IString(u"Files of this format cannot be saved.");
    } else if (transparent && !isOneOf(m_fileType, {"TIFF", "PNG", "PSD", "GLD"})) {
        // Formats outside the list receive the picture over white, so transparent parts come out
        // white. The local reference keeps the picture alive while writeThreaded uses the raw
        // pointer.
        ilImageRef onWhite = overWhite(flat.get());
        saved = writeThreaded(onWhite.get(), stack, m_fileInfo.get(), m_path, m_fileType, m_targetIsNewFile);
    } else {
        saved = writeThreaded(flat.get(), stack, m_fileInfo.get(), m_path, m_fileType, m_targetIsNewFile);
    }
    if (saved) {
        setModified(false);
        m_readOnly = false;
    } else if (m_saveError.isEmpty() && !m_saveCancelled) {
        m_saveError = kyString::IString(u"The file could not be written.");
    }
    return saved;
}

bool ZnSketchDocument::writeThreaded(ilImage* image, int stack, kyImageFileInfo* info, const kyString::IString& target,
                                     const kyString::CString& fileType, bool targetIsNewFile)
{
    m_saveCancelled = false;
    ZnThreadedTaskSaveFile job(image, stack, info, target, std::string(fileType.c_str()), targetIsNewFile ? 1 : 0);
    const int state = runThreadedTask(job);
    if (!job.failure().empty())
        m_saveError = kyString::IString(job.failure().c_str(), kyString::UTF8Encoding);
    // Finishing normally means that the job ran to its end, not that the file was written; the
    // job's own answer decides that.
    if (state == kyUtil::TaskStatus::finishedNormally)
        return job.succeeded();
    if (state == kyUtil::TaskStatus::cancelRequested)
        m_saveCancelled = true;
    return false;
}

bool ZnSketchDocument::saveAs(const kyString::IString& newPath)
{
    // Must be worked out before m_path changes. Case is ignored, so saving \"A.tif\" as \"a.tif\"
    // does not count as a new file.
    m_targetIsNewFile = m_path.isEmpty() || m_path.compareNoCase(newPath) != 0;
    const kyString::IString oldPath = m_path;
    const kyString::CString oldType = m_fileType;
    // save() works on the members, so the new path goes in first, with the type cleared to be
    // derived from it. A failed or cancelled save puts both back.
    m_path = newPath;
    m_fileType = kyString::CString();
    m_keptImage = ilImageRef();
    const bool saved = save();
    if (!saved) {
        m_path = oldPath;
        m_fileType = oldType;
    }
    return saved;
}

// Writes through saveAs() and then restores path, type and read-only mark, so the document stays
// tied to its own file whether or not the copy succeeded.
bool ZnSketchDocument::saveCopyAs(const kyString::IString& newPath)
{
    const bool oldReadOnly = m_readOnly;
    const int oldCount = m_modifiedCount;
    const kyString::IString oldPath = m_path;
    const kyString::CString oldType = m_fileType;
    const bool saved = saveAs(newPath);
    m_path = oldPath;
    m_fileType = oldType;
    m_readOnly = oldReadOnly;
    if (oldCount != 0) {
        // A successful save set the count to zero and told the listeners. With an old count of 3,
        // this call makes it non-zero and notifies them again; the next line puts back the 3.
        setModified(true);
        m_modifiedCount = oldCount;
    }
    return saved;
}

ZnSketchDocument* ZnSketchDocumentHolder::document() { return g_document; }

ZnSketchDocument* ZnSketchDocumentHolder::createDocument()
{
    // The old document goes first, because its destructor clears the paint core's history and
    // gives up the global undo manager, which the new document then installs afresh.
    closeDocument();
    g_document = new ZnSketchDocument;
    setUndoDocument(g_document);
    return g_document;
}

void ZnSketchDocumentHolder::closeDocument()
{
    // Deleting null does nothing, so this may be called with no document open.
    delete g_document;
    g_document = nullptr;
}

bool isPenFilePath(const kyString::IString& path)
{
    const std::string format = kyImageFileManager::get().getFileType(kyOS::Filename(path));
    return ::strcasecmp(format.c_str(), "WAC") == 0 || ::strcasecmp(format.c_str(), "WPI") == 0;
}

// Tests the extent of the layer's image, not its pixels: a layer with an allocated but fully
// transparent image is not empty.
bool currentLayerIsEmpty()
{
    ilImage* image = PaintManager::Instance().GetCurrentLayerImage(kCurrentStack);
    return !image || image->getXsize() < 1 || image->getYsize() < 1 || image->getZsize() < 1;
}

void ZnSketchDocument::showCanvas(ilImage& canvas, int stack)
{
    // Takes just the size from the picture; the canvas box starts at the origin and its pixels are
    // not read.
    setCanvasBoxWithoutUndo(ilTile(0, 0, 0, canvas.getXsize(), canvas.getYsize(), 1), stack);
}
