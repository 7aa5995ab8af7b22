#pragma once
// ZnBrushEditorController: the logic of the floating "Brush Properties"
// window. It holds the brush being edited, checks every change and applies
// it at once to the brush library's record of that brush (so the next
// stroke, the brush pane and the preview use it), refreshes the window's
// controls, and offers Save, Cancel, Reset, personalisation and export.
// The window itself is reached through the abstract window operations; a
// subclass implements them on its dialog. Main thread only.
#include "brushes/brush_preset_parameters.h"
#include "services/preferences/preference_reset_handler.h"

#include <functional>

class ZnCustomBrushManager;
class ZnSketchWindowController;
class ilImage;
class ilImageRef;

// What the personalisation dialog edits; the dialog answers the user's choice
// in the same record.
struct ZnBrushPersonalization {
    kyString::IString name;
    kyString::IString icon;
    kyString::IString presetIcon;   // the preset's own icon file
    kyString::IString textureName;  // empty: the brush has no texture
    bool useTextureIcon = false;
};

class ZnBrushEditorController : public kyPreferenceResetEventHandler {
public:
    static constexpr float kMaxRadiusLimit = 255.0f;
    static float maxRadiusLimit() { return kMaxRadiusLimit; }

    // The one editor: made on first use through the installed factory,
    // loaded from the current brush and refreshed; null without a factory.
    static ZnBrushEditorController* instance();
    // The program installs how its editor is made (a windowed subclass
    // attached to the main window).
    using Factory = std::function<ZnBrushEditorController*()>;
    static void setFactory(Factory factory);
    // The brush pane, which sits above the editor, hears through this notice
    // that the current brush changed (edited, or chosen in the editor); the
    // program installs it. Without one nobody is told.
    using PaneNotice = std::function<void(bool brushEdited, bool fromEditor)>;
    static void setPaneNotice(PaneNotice notice);
    // Loads the current brush, refreshes all controls, shows the window and
    // remembers "Brush Editor Visible".
    static void showInstance();
    // Hides a visible window, ends capture mode, tells the palette and the
    // pane, and remembers the editor hidden.
    static void hideInstance();
    static bool isInstanceVisible();
    // Reloads an existing editor after the current brush changed.
    static void refreshInstance();
    // Drops the editor (tests; the program keeps it to the end).
    static void destroyInstance();

    ZnBrushEditorController();
    ~ZnBrushEditorController() override;
    ZnBrushEditorController(const ZnBrushEditorController&) = delete;
    ZnBrushEditorController& operator=(const ZnBrushEditorController&) = delete;

    void beforeReset(int kind) override;
    void afterReset(int kind) override;

    virtual bool isCaptureOn() = 0;
    virtual bool isMarloClearmixBrush() const;
    virtual bool isMarloNib() const;
    virtual bool isSmudgeStyle() const;
    virtual bool isAcrylicStyle() const;
    virtual bool isClearmixStyle() const;
    virtual bool isMarkerStyle() const;
    virtual void onBrushChanged(int, int) { refresh(false); }

    // The window. Without a window these do nothing.
    virtual bool attach(ZnSketchWindowController* windowController) = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual bool isWindowVisible() = 0;
    virtual void destroyWindow() = 0;
    virtual void setBrushName(const kyString::IString& text) = 0;
    // False when the picture cannot be loaded.
    virtual bool setIcon(const kyString::IString& path) = 0;
    virtual void setEditAvailable(bool on) = 0;
    virtual void redrawPreview() = 0;
    // The texture picture and the preview.
    virtual void redrawTexture() = 0;
    virtual void layoutMetaSliders(int count) = 0;
    virtual void layoutCustomPages() = 0;
    virtual void setMetaSliderRange(int index, float min, float max, float step) = 0;
    virtual void setMetaSliderValue(int index, float value) = 0;
    virtual void setMetaSliderLabel(int index, const kyString::IString& text) = 0;
    virtual void setWetnessLabel(int index, const kyString::IString& text) = 0;
    virtual void showMaxRadius(float value) = 0;
    virtual void showMinRadius(float value) = 0;
    virtual void showMaxOpacity(float value) = 0;
    virtual void showMinOpacity(float value) = 0;
    virtual void showSquish(float value) = 0;
    virtual void showAngle(float value) = 0;
    virtual void showSpacing(float value) = 0;
    virtual void showSpacingNoise(float value) = 0;
    virtual void showOpacityJitter(float value) = 0;
    virtual void showRadiusJitter(float value) = 0;
    virtual void showHueJitter(float value) = 0;
    virtual void showSaturationJitter(float value) = 0;
    virtual void showLightnessJitter(float value) = 0;
    virtual void showRotationJitter(float value) = 0;
    virtual void enableWetness(bool on) = 0;
    virtual void showWetness(float value) = 0;
    virtual void showProfileIndex(int index) = 0;
    virtual void showRotateToStroke(bool on) = 0;
    // "Shape + Colors" for "texture", "Shape" for anything else.
    virtual void showTextureType(const kyString::IString& type) = 0;
    virtual void setCaptureOn(bool on) = 0;
    virtual void showClearmixMode(bool on) = 0;
    // The slider ranges, in the order of the fields.
    virtual void setMaxRadiusRange(float min, float max) = 0;
    virtual void setMinRadiusRange(float min, float max) = 0;
    virtual void setMaxOpacityRange(float min, float max) = 0;
    virtual void setMinOpacityRange(float min, float max) = 0;
    virtual void setSquishRange(float min, float max) = 0;
    virtual void setAngleRange(float min, float max) = 0;
    virtual void setSpacingRange(float min, float max) = 0;
    virtual void setSpacingNoiseRange(float min, float max) = 0;
    virtual void setOpacityJitterRange(float min, float max) = 0;
    virtual void setRadiusJitterRange(float min, float max) = 0;
    virtual void setHueJitterRange(float min, float max) = 0;
    virtual void setSaturationJitterRange(float min, float max) = 0;
    virtual void setLightnessJitterRange(float min, float max) = 0;
    virtual void showColorSection(bool on) = 0;
    virtual void setRotationJitterRange(float min, float max) = 0;
    virtual void setWetnessRange(float min, float max) = 0;
    virtual void addProfileName(const kyString::IString& text) = 0;
    // Adds the name unless present; removes it when present.
    virtual void addTextureTypeName(const kyString::IString& text) = 0;
    virtual void removeTextureTypeName(const kyString::IString& text) = 0;
    virtual int textureTypeIndex() = 0;
    // Writes the brush to path: a ".zip" archive (any letter case) of the
    // brush file and its texture, else the brush file with its texture
    // beside it. False when nothing could be written.
    virtual bool exportBrush(const kyString::IString& path);
    // The personalisation dialog, modal over the main window: true for OK
    // with the choice in the record.
    virtual bool runPersonalization(ZnBrushPersonalization& choice) = 0;

    // The brush.
    void load();
    void apply();
    void refresh(bool force);
    void reload();
    void save() { m_saved = m_current; }
    void cancel();
    void reset();
    // Slider ranges, profile and texture type names; the window runs it
    // once when it is made.
    void initControls();

    void setMaxRadius(float value);
    void setMinRadius(float value);
    void setMaxOpacity(float value);
    void setMinOpacity(float value);
    void setSquish(float value);
    void setAngle(float value);
    void setSpacing(float value);
    void setSpacingNoise(float value);
    void setOpacityJitter(float value);
    void setRadiusJitter(float value);
    void setHueJitter(float value);
    void setSaturationJitter(float value);
    void setLightnessJitter(float value);
    void setRotationJitter(float value);
    void setWetness(float value);
    // Index 0 "Soft" (airbrush), 2 "Hard" (hard solid), else "Solid".
    void setProfileIndex(int index);
    static int profileIndexOf(int profile);
    void setRotateToStroke(bool on);
    void setClearmixMode(bool on);

    // Custom textures. Capture mode: 0 off, 1 shape, 2 shape and colours.
    void setCaptureMode(int mode);
    // Names a new texture of the kind the texture-type list selects.
    void setTextureType();
    // The brush tool captured a picture for the brush.
    void textureCaptured();
    // Saves a captured picture as the texture name and makes its icons; a
    // failed save is reported and the brush goes back to its old texture.
    bool storeCapturedTexture(ilImage* image, const kyString::IString& name, const kyString::IString& kind);
    // Copies sourceFolder/sourceName into the user's textures under a new
    // name (nothing when the source is missing) and answers the new name.
    kyString::IString importTexture(const kyString::IString& sourceName, const kyString::IString& sourceFolder,
                                    const kyString::IString& kind);
    // The texture file read as TIFF; none for an empty or unreadable name.
    ilImageRef textureImage(const kyString::IString& name);
    // A texture file name no file of the user's textures has yet:
    // "%08x-%08x-%08x-%08x.tif" from 128 random bits.
    kyString::IString newTextureName();
    // Where textures are read and written (the program's manager unless a
    // test installs another; not owned).
    static ZnCustomBrushManager& textureManager();
    static void setTextureManager(ZnCustomBrushManager* manager);
    // The editor's refusals while capture mode holds the brush: kinds 0
    // switching brush, 1 closing, 2 resetting, 3 exporting, else plain.
    static void showCaptureBusyMessage(int kind);
    static kyString::IString captureBusyText(int kind);
    static void showCannotCaptureMessage();
    static void showEmptyCaptureMessage();
    // The process-wide forms; nothing without an editor.
    static void textureCapturedInstance();

    // The indexed interface of the brush resize tool and the generic
    // sliders: a custom brush's radii, opacities, roundness and angle, any
    // other brush's meta parameters.
    float parameterValue(int index) const;
    float parameterRange(int index) const;
    void setParameter(int index, float value, bool final);
    void beginProportionalResize();
    void endProportionalResize();

    // "Edit...": the user's name and icon for the brush.
    void personalize();
    // Export from the window's Export button.
    bool exportBrushTo(const kyString::IString& path) { return exportBrush(path); }

    int cmdId() const { return m_cmdId; }
    const kyBrushPresetParameters& current() const { return m_current; }
    const kyBrushPresetParameters& saved() const { return m_saved; }
    const kyBrushPresetParameters& factory() const { return m_factory; }
    bool isProportional() const { return m_proportional; }
    float radiusRatio() const { return m_radiusRatio; }
    float opacityRatio() const { return m_opacityRatio; }

protected:
    bool isCustomBrush() const { return m_current.mediaType == CustomMedia; }
    // The meta parameter of generic slider index, or null.
    kyBrushMetaParameter* metaOf(int index);
    const kyBrushMetaParameter* metaOf(int index) const;
    void setMetaSliderDisplay(int index, float value);
    struct LinkedLimit {
        float kyBrushPaintParameters::*field;
        float kyBrushPaintParameters::*partner;
        bool isMaximum;
        float low, high;
        void (ZnBrushEditorController::*show)(float);
        void (ZnBrushEditorController::*setPartner)(float);
    };
    void setLimit(const LinkedLimit& limit, float value);
    // Generic slider names and labels of the media type; their count.
    int refreshMetaNames();
    void refreshIcon();
    void notifyMarloLibrary();
    void pressureNotice();
    void notifyPane(bool brushEdited, bool fromEditor);
    void resetPaintTexture();
    // The icons of a stored texture, in the brush tool's colour for a shape.
    void makeTextureIcons(const kyString::IString& name, const kyString::IString& kind);

    kyBrushPresetParameters m_current;
    kyBrushPresetParameters m_saved;
    kyBrushPresetParameters m_factory;

private:
    int m_cmdId = 0;
    float m_radiusRatio = 0;
    float m_opacityRatio = 0;
    bool m_proportional = false;
    // The texture before setTextureType named a new one: a failed save of
    // the capture goes back to it.
    kyString::IString m_previousTextureName;
    const char16_t* m_metaNames[3] = {nullptr, nullptr, nullptr};
    kyString::IString m_metaLabels[3];
};
