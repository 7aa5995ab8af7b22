#pragma once
// The actions that create, open, save and page through documents, and the
// one that adds an image file to the canvas. All but AddImage hand
// themselves to the main window controller, which runs the flow and keeps
// every answer the flow needed in the action: outside playback it asks and
// stores the answers before the action is recorded; during playback it
// takes them from the action and asks nothing.
//
// A flow that was cancelled or failed answers false, and the action is then
// left out of the recording.
#include "foundation/strings/istring.h"
#include "services/actions/action.h"

class ilImage;

class ZnSaveFileAsAction : public kyAction {
public:
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "SaveFileAs"; }
    bool recordedWhenRefused() const override { return false; }

    void setFileToSave(const kyString::IString& path) { fileToSave = path; }
    // False, the path untouched, while none is stored.
    bool getFileToSave(kyString::IString& path) const;

    kyString::IString fileToSave;
    // The answer to "all layers will be merged".
    bool okToFlatten = false;
    // Save a copy; the document keeps its own file.
    bool saveAsCopy = false;
};

class ZnSaveFileAction : public ZnSaveFileAsAction {
public:
    bool perform() override;
    kyString::CString typeName() const override { return "SaveFile"; }
};

class ZnFileNewAction : public ZnSaveFileAsAction {
public:
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "FileNew"; }

    // Whether the changed document was saved first: -1 cancelled, 0
    // discarded, 1 saved.
    int saveAnswer = 0;
    // The canvas asked for; 0 lets the document choose. The flow stores
    // what the canvas really got.
    int canvasWidth = 0;
    int canvasHeight = 0;
    float canvasResolution = 0.0f;
    int canvasResolutionUnit = -1;
};

class ZnFileNextAction : public ZnFileNewAction {
public:
    explicit ZnFileNextAction(int distance = 1) : distance(distance) {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "FileNext"; }

    int distance;
};

class ZnFilePrevAction : public ZnFileNextAction {
public:
    explicit ZnFilePrevAction(int distance = 1) : ZnFileNextAction(distance) {}
    bool perform() override;
    kyString::CString typeName() const override { return "FilePrev"; }
};

class ZnOpenFileAction : public ZnFileNewAction {
public:
    ZnOpenFileAction() = default;
    explicit ZnOpenFileAction(const kyString::IString& path) : fileToOpen(path) {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "OpenFile"; }

    void setFileToOpen(const kyString::IString& path) { fileToOpen = path; }
    bool getFileToOpen(kyString::IString& path) const;

    kyString::IString fileToOpen;
    // Kept in the recording; the open flow does not read it.
    bool openAsReadOnly = false;
    bool openAsTemplate = false;
    // A pen file: the template is painted from its strokes.
    bool isMartenFile = false;
};

// Reads an image file and pastes its picture onto the current layer; a
// layered PSD or QMP file gives the merged picture of its layers. Nothing
// for a hidden or locked current layer.
class ZnAddImageAction : public kyAction {
public:
    ZnAddImageAction() = default;
    explicit ZnAddImageAction(const kyString::IString& path) : filePath(path) {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "AddImage"; }

    kyString::IString filePath;
};

// Where an added picture is pasted: the selection tools install it (the
// lasso's paste when inLasso, that is when the lasso is the active tool,
// else the rectangle selection's). Without one the picture becomes a layer
// above the current one.
class ZnImagePastePort {
public:
    virtual ~ZnImagePastePort() = default;
    virtual bool paste(ilImage& picture, bool inLasso) = 0;
};
void setImagePastePort(ZnImagePastePort* port);

// The seven action names with their factories.
void registerFileActions();
