#pragma once
// ZnSketchDocument: the one open sketch, with what the paint core does not
// keep: the file it came from and its format, the count of unsaved
// changes, the source of a new document (a file, a template, a screen
// capture or nothing), the file's description (resolution), the
// application's undo manager and the new-canvas preferences. The pixels
// live in a paint-core stack: the document loads its source into a stack
// and saves the stack back out.
//
// Exactly one document exists at a time; ZnSketchDocumentHolder makes and
// ends it. Main thread only.
#include "actions/undo/undo_document_port.h"
#include "canvas/controller/view_document.h"
#include "fileformats/document/image_file_info.h"
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"
#include "services/preferences/preference_reset_handler.h"

#include <functional>
#include <memory>
#include <vector>

// Where a screen capture's picture comes from (the snapshot image).
class ZnSnapshotImageSource {
public:
    virtual ~ZnSnapshotImageSource() = default;
    // The captured picture, or null.
    virtual ilImageRef image() = 0;
};

class ZnSketchDocument : public kyPreferenceResetEventHandler, public ZnUndoDocumentPort, public ZnViewDocument {
public:
    // The layer names of a screen capture.
    static constexpr const char* kSnapshotLayerName = "Quillmarch Snapshot Layer";
    static constexpr const char* kAnnotationLayerName = "Annotation Layer";
    // The side a refused new canvas is clamped into.
    static constexpr int kSmallestNewSide = 16;
    static constexpr int kLargestNewSide = 6400;

    ZnSketchDocument();
    ~ZnSketchDocument() override;
    ZnSketchDocument(const ZnSketchDocument&) = delete;
    ZnSketchDocument& operator=(const ZnSketchDocument&) = delete;

    // One change (counted back while undoing), or none left (false).
    void setModified(bool changed) override;
    void setUndoing(bool undoing) { m_undoing = undoing; }
    void setUndoInProgress(bool inProgress) override { setUndoing(inProgress); }
    int modifiedCount() const { return m_modifiedCount; }
    bool isModified() const { return m_modifiedCount != 0; }
    // Told with the new state when the document turns modified or back.
    std::vector<std::function<void(bool modified)>> modifiedStateChanged;
    // Called before each modified mark while a view is enabled, so that the
    // undo buttons of the Rondel, palette and pane follow the undo stack.
    static std::function<void()> connectUndoListeners;

    // Sources of the next load.
    void setFile(const kyString::IString& path);
    void setTemplateFile(const kyString::IString& path, bool isPenFile);
    bool setSnapshotImage(ZnSnapshotImageSource& snapshot);
    // The document's source into the stack; the image that gives the
    // canvas size, or null when the caller sizes the canvas from its window.
    ilImageRef load(int stack);

    void clearUndo();
    void applyDefaultBackground();

    // What the view asks when it shows the document: the source loaded, the
    // picture's size made the canvas, the shown size kept for the
    // resolution code, the history cleared.
    ilImageRef loadCanvas(int stack) override { return load(stack); }
    void showCanvas(ilImage& canvas, int stack) override;
    void canvasSizeShown(int width, int height) override { updateDeviceResolutionCode(width, height); }
    void clearUndoHistory() override { clearUndo(); }

    // Unit 0 pixels/inch, 1 pixels/cm, 2 pixels/mm.
    void resolution(float& value, int& unit) const;
    bool setResolution(float value, int unit) override;
    int toPixels(float value, int lengthUnit) const;
    int deviceResolutionCode() const;
    void updateDeviceResolutionCode(int width, int height);

    // Saving. False for an empty path, a failed write, a cancel (then
    // saveCancelled) and a format the document cannot write (QMP).
    bool save();
    bool saveAs(const kyString::IString& path);
    bool saveCopyAs(const kyString::IString& path);
    bool writeThreaded(ilImage* image, int stack, kyImageFileInfo* info, const kyString::IString& target,
                       const kyString::CString& fileType, bool targetIsNewFile);

    // Null once the program-wide manager is another one.
    kyUndo::Manager* undoManager() override;

    const kyString::IString& path() const { return m_path; }
    const kyString::CString& fileType() const { return m_fileType; }
    bool targetIsNewFile() const { return m_targetIsNewFile; }
    bool isReadOnly() const { return m_readOnly; }
    bool isFromTemplate() const { return m_fromTemplate; }
    const kyString::IString& templatePath() const { return m_templatePath; }
    bool isFromSnapshot() const { return m_fromSnapshot; }
    bool saveCancelled() const { return m_saveCancelled; }
    kyImageFileInfo* fileInfo() const { return m_fileInfo.get(); }
    // The last save's reason for failing; empty after a success.
    const kyString::IString& saveError() const { return m_saveError; }
    // The reader's reason for refusing the document's file at its last
    // load; empty after a success.
    const kyString::IString& openError() const { return m_openError; }

    // Asked for by File New (pixels, and a resolution with its unit).
    int requestedWidth = 0;
    int requestedHeight = 0;
    float requestedResolution = 0.0f;
    int requestedResolutionUnit = 0;

    // The squish and angle of the brush in use, for pen-file templates.
    static std::function<void(float& squish, float& angle)> brushSquishAndAngle;

    void beforeReset(int kind) override;

private:
    void createUndoManager();
    kyImageFileInfo& ensureFileInfo();
    ilImageRef loadPenFile(int stack, const kyString::IString& source);
    ilImageRef loadFile(int stack, const kyString::IString& source);
    ilImageRef prepareBlankCanvas(int stack);
    void forgetFailedSource();

    kyString::IString m_path;
    kyString::CString m_fileType;
    bool m_targetIsNewFile = true;
    bool m_readOnly = false;
    int m_modifiedCount = 0;
    bool m_undoing = false;
    bool m_fromSnapshot = false;
    ilImageRef m_pendingImage;
    ilImageRef m_keptImage;
    bool m_fromTemplate = false;
    bool m_templateIsPenFile = false;
    kyString::IString m_templatePath;
    std::unique_ptr<kyImageFileInfo> m_fileInfo;
    kyUndo::Manager* m_undoManager = nullptr;
    bool m_saveCancelled = false;
    kyString::IString m_saveError;
    kyString::IString m_openError;

    bool* m_sizeFromWindow;
    float* m_newWidth;
    kyString::IString* m_newWidthUnit;
    float* m_newHeight;
    kyString::IString* m_newHeightUnit;
    float* m_newResolution;
    kyString::IString* m_newResolutionUnit;
    unsigned* m_undoQueueSize;
    bool* m_transparentBackground;
};

// Makes and ends the one document; installs it as the undo commands'
// document.
class ZnSketchDocumentHolder {
public:
    // The current document, or null.
    static ZnSketchDocument* document();
    // Ends the current document first.
    static ZnSketchDocument* createDocument();
    static void closeDocument();
};

// The stack's composed picture copied into memory of its own (what a flat
// format stores), or null for an empty canvas.
ilImageRef flatCopyOfStack(int stack);
// The format name of the path is "WAC" or "WPI".
bool isPenFilePath(const kyString::IString& path);
// The current layer of the current stack has no image, or one with an
// extent below 1.
bool currentLayerIsEmpty();
