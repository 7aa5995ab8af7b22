/*
 * Edits one brush at a time through three copies of its parameters: m_current is the working copy,
 * m_saved is what Cancel returns to, and m_factory is what Reset returns to. A setter limits its
 * value, writes it to m_current and calls apply(), which pushes the whole copy into the library's
 * preset and selects the brush again. Data flows the other way through load(), which fills the
 * copies from the library, and refresh(), which copies m_current into the window's controls.
 * load() has to run before anything is applied, because it also sets the command id apply() writes
 * to. The generic slider methods depend on the names gathered by refreshMetaNames(), which
 * refresh() runs even while the window is hidden.
 */
#include "brush_editor/editor/brush_editor_controller.h"

#include "brush_editor/palette/brush_palette_controller.h"
#include "brushes/apply/brush_application.h"
#include "brushes/brush_type_tables.h"
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/library/brush_icon_provider.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset.h"
#include "brushes/library/localized_text.h"
#include "brushes/library/marking_menu_catalogue.h"
#include "brushes/meta_parameters.h"
#include "colour/marlo_window/marlo_library_controller.h"
#include "dialogs/small/pen_pressure_dialog.h"
#include "paintcore/manager/paint_manager.h"
#include "tools/brush/brush_selection.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/pads/brush_editor_parameters.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <algorithm>
#include <memory>

using kyString::IString;

namespace {

// Sole owner of the editor. It stays empty until instance() succeeds, so code that must not create
// an editor tests this pointer instead of calling instance().
std::unique_ptr<ZnBrushEditorController> g_editor;
ZnBrushEditorController::Factory g_factory;
ZnBrushEditorController::PaneNotice g_paneNotice;

// When low exceeds high the result is high, a case std::clamp leaves undefined.
float clamped(float value, float low, float high) { return std::min(std::max(value, low), high); }

IString translated(const char16_t* text) { return localizedText(IString(text)); }

const char16_t kShapeColors[] = u"Shape + Colors";

void refreshPalette()
{
    if (ZnBrushPaletteController* palette = ZnBrushPaletteController::instance())
        palette->refreshPalette();
}

// The icon file of a name as the icon manager finds it; the name itself
// when no manager is installed.
bool resolveIcon(const IString& fileName, IString& path)
{
    // An empty name fails and leaves path untouched.
    if (fileName.isEmpty())
        return false;
    ZnBrushPresetIconManager* icons = ZnBrushPresetIconManager::instance();
    // Without a manager nothing looks for the file, so success here does not mean it exists;
    // refreshIcon() still depends on the result of setIcon().
    if (!icons) {
        path = fileName;
        return true;
    }
    return icons->findIconFile(fileName, path);
}

// The brush resize tool edits through the editor once there is one, so the
// window, the library and the tool agree on every step.
class EditorParameters : public ZnBrushEditorParameters {
public:
    // These forwarders use g_editor without a null test. That holds because instance() registers
    // the object after the editor exists and destroyInstance() unregisters it before the editor
    // goes.
    float parameterValue(int index) const override { return g_editor->parameterValue(index); }
    float parameterRange(int index) const override { return g_editor->parameterRange(index); }
    void setParameterValue(int index, float value, bool notify) override
    {
        g_editor->setParameter(index, value, notify);
    }
    void beginProportionalEdit() override { g_editor->beginProportionalResize(); }
    void endProportionalEdit() override { g_editor->endProportionalResize(); }
};

EditorParameters g_parameters;

}  // namespace

ZnBrushEditorController* ZnBrushEditorController::instance()
{
    // A factory that returns null leaves g_editor empty, so the next call runs the factory again.
    if (!g_editor && g_factory) {
        g_editor.reset(g_factory());
        if (g_editor) {
            // The editor is already stored in g_editor here, so a nested instance() call during
            // loading finds it and does not make a second one.
            g_editor->load();
            // Even with the window hidden this fills the generic slider names, which the resize
            // tool needs as soon as the next line registers it.
            g_editor->refresh(false);
            setBrushEditorParameters(&g_parameters);
        }
    }
    return g_editor.get();
}

// Replacing the factory does not affect an editor that already exists; it counts again after
// destroyInstance().
void ZnBrushEditorController::setFactory(Factory factory) { g_factory = std::move(factory); }

void ZnBrushEditorController::setPaneNotice(PaneNotice notice) { g_paneNotice = std::move(notice); }

void ZnBrushEditorController::showInstance()
{
    ZnBrushEditorController* editor = instance();
    if (!editor)
        return;
    // An existing editor may still hold an earlier brush, so it is loaded again. This also moves
    // the point Cancel returns to.
    editor->load();
    // The refresh is forced because the window is not shown yet, and an unforced one would stop
    // after the slider names.
    editor->refresh(true);
    editor->showWindow();
    if (isPaletteUIForced())
        refreshPalette();
    ZnModelessDialogManager::instance().setBrushEditorVisible(true);
}

void ZnBrushEditorController::hideInstance()
{
    // Tests g_editor directly, so hiding never creates an editor, and a second call in a row sends
    // no notices.
    if (!g_editor || !g_editor->isWindowVisible())
        return;
    g_editor->hideWindow();
    setBrushCaptureMode(0);
    if (isPaletteUIForced())
        refreshPalette();
    g_editor->notifyPane(true, true);
    ZnModelessDialogManager::instance().setBrushEditorVisible(false);
}

bool ZnBrushEditorController::isInstanceVisible() { return g_editor && g_editor->isWindowVisible(); }

void ZnBrushEditorController::refreshInstance()
{
    if (g_editor)
        g_editor->reload();
}

void ZnBrushEditorController::destroyInstance()
{
    // Unregister first: g_parameters forwards to g_editor and must not be reachable once that is
    // empty.
    setBrushEditorParameters(nullptr);
    g_editor.reset();
}

// Registration is paired with the destructor, so the handler list does not keep a pointer to a
// destroyed editor.
ZnBrushEditorController::ZnBrushEditorController() { registerHandler(this); }

ZnBrushEditorController::~ZnBrushEditorController() { unregisterHandler(this); }

void ZnBrushEditorController::beforeReset(int) {}
void ZnBrushEditorController::afterReset(int) {}

bool ZnBrushEditorController::isMarloClearmixBrush() const { return isMarloNib() && isClearmixStyle(); }

bool ZnBrushEditorController::isMarloNib() const
{
    // A range test: it relies on the Marlo media being consecutive in the enumeration. A medium
    // inserted between the two ends would count as a nib too.
    return m_current.mediaType >= MarloOvalMedia && m_current.mediaType <= MarloWideMedia;
}

// The style numbers 2, 3 and 4 appear again as literals in refresh() and setClearmixMode(); change
// them together.
bool ZnBrushEditorController::isSmudgeStyle() const { return m_current.stroke.stampBlendStyle == 2; }
bool ZnBrushEditorController::isAcrylicStyle() const { return m_current.stroke.stampBlendStyle == 3; }
bool ZnBrushEditorController::isClearmixStyle() const { return m_current.stroke.stampBlendStyle == 4; }

bool ZnBrushEditorController::isMarkerStyle() const
{
    // Either sign is enough, so a brush of style 3 with useMarkerBlend set counts as both acrylic
    // and marker.
    return m_current.stroke.stampBlendStyle == 1 || m_current.stroke.useMarkerBlend;
}

// Takes the current brush afresh and makes it the new Cancel point: edits applied before this call
// can no longer be undone by cancel().
void ZnBrushEditorController::load()
{
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    m_cmdId = currentBrushCommand();
    m_current = library.brushForCommand(m_cmdId);
    m_saved = m_current;
    m_factory = library.factoryBrushForCommand(m_cmdId);
    // Must follow the assignment of m_current, from which the blender mode is worked out.
    notifyMarloLibrary();
    if (library.isFloodFillCommand(m_cmdId) || library.isFloodFillAllCommand(m_cmdId))
        if (ZnSketchToolManager* tools = ZnSketchToolManager::instance())
            tools->suspendStrokeShapeMode();
}

// Runs for every setter call, so dragging a slider comes through here at each step. It does not
// touch the controls; callers that replace the whole brush call refresh() afterwards.
void ZnBrushEditorController::apply()
{
    const ZnBrushPresetMap& presets = ZnBrushLibrary::instance().commandMap();
    const auto found = presets.find(std::uint32_t(m_cmdId));
    // A command without a preset stores nothing, yet the selection and the notices below still
    // happen.
    if (found != presets.end() && found->second)
        found->second->setParameters(m_current);
    selectBrush(m_cmdId);
    notifyPane(false, true);
    notifyMarloLibrary();
}

void ZnBrushEditorController::notifyPane(bool brushEdited, bool fromEditor)
{
    if (isPaneUIEnabled() && g_paneNotice)
        g_paneNotice(brushEdited, fromEditor);
}

void ZnBrushEditorController::notifyMarloLibrary()
{
    if (ZnMarloLibraryController* marlo = ZnMarloLibraryController::instance())
        marlo->setBlenderMode(isMarloClearmixBrush());
}

void ZnBrushEditorController::pressureNotice()
{
    if (ZnPenPressureController* pressure = ZnPenPressureController::instance())
        pressure->refreshIfChanged();
}

void ZnBrushEditorController::resetPaintTexture()
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    // With no current layer stack there is no index to reset, so the call does nothing.
    if (paint.GetCurrentLayerStack())
        paint.ResetPaintTexture(paint.GetCurrentStackIndex());
}

void ZnBrushEditorController::reload()
{
    // Capture belongs to the brush being left, so both the window's switch and the tool's mode are
    // turned off before another brush is loaded.
    setCaptureOn(false);
    setBrushCaptureMode(0);
    load();
    refresh(false);
    // Tested after load(), so it is the newly loaded brush that decides.
    if (isMarloClearmixBrush())
        resetPaintTexture();
}

void ZnBrushEditorController::cancel()
{
    // m_saved dates from the last load() or save(), whichever came later.
    m_current = m_saved;
    apply();
    refresh(false);
    pressureNotice();
}

void ZnBrushEditorController::reset()
{
    // m_saved is left alone here, so a Cancel after a Reset can still bring back the saved brush.
    m_current = m_factory;
    apply();
    refresh(false);
    notifyPane(true, true);
    pressureNotice();
}

void ZnBrushEditorController::initControls()
{
    // These ranges repeat the limits the setters clamp to. Change both together, or a slider
    // offers values that its setter cuts back.
    setMaxRadiusRange(0.1f, maxRadiusLimit());
    setMinRadiusRange(0.1f, maxRadiusLimit());
    setMaxOpacityRange(0.01f, 1);
    setMinOpacityRange(0.01f, 1);
    setSquishRange(0.01f, 1);
    setAngleRange(0, 360);
    setSpacingRange(0.1f, 10);
    setSpacingNoiseRange(0, 20);
    setOpacityJitterRange(0, 20);
    setRadiusJitterRange(0, 20);
    setHueJitterRange(0, 180);
    setSaturationJitterRange(0, 100);
    setLightnessJitterRange(0, 100);
    setRotationJitterRange(0, 180);
    setWetnessRange(0, 1);
    // The order fixes the list index: 0, 1 and 2 are what setProfileIndex() and profileIndexOf()
    // translate.
    for (const char16_t* name : {u"Soft", u"Solid", u"Hard"})
        addProfileName(translated(name));
    addTextureTypeName(translated(u"Shape"));
    addTextureTypeName(translated(kShapeColors));
}

// Fills the names from index 0 and stops at the first missing one, so there are no gaps: a count
// of 2 means 0 and 1 are usable and metaOf(2) is null. Only pointers to the names are kept, so the
// text metaSliderLabel() returns has to outlive them.
int ZnBrushEditorController::refreshMetaNames()
{
    int count = 0;
    // All three are cleared first, otherwise a brush with fewer sliders would keep names of the
    // previous one.
    for (int index = 0; index < 3; ++index) {
        m_metaNames[index] = nullptr;
        m_metaLabels[index] = IString();
    }
    for (; count < 3; ++count) {
        m_metaNames[count] = metaSliderLabel(m_current.mediaType, count, m_metaLabels[count]);
        if (!m_metaNames[count])
            break;
    }
    return count;
}

void ZnBrushEditorController::refresh(bool force)
{
    // A hidden window needs no controls, but parameterValue() and setParameter() still look up
    // parameters by these names.
    if (!force && !isWindowVisible()) {
        refreshMetaNames();
        return;
    }
    const kyBrushStrokeParameters& s = m_current.stroke;
    const kyBrushPaintParameters& p = m_current.paint;
    if (isCustomBrush()) {
        refreshMetaNames();
        showMaxRadius(p.maxRadius);
        showMinRadius(p.minRadius);
        showMaxOpacity(p.maxOpacity);
        showMinOpacity(p.minOpacity);
        showSquish(p.squish);
        showAngle(p.angle);
        showSpacing(s.spacingBias);
        showSpacingNoise(s.spacingNoise);
        showOpacityJitter(s.opacityJitter);
        showRadiusJitter(s.radiusJitter);
        showRotationJitter(s.rotationJitter);
        showColorSection(p.paintOpacity != 0);
        showHueJitter(s.colorJitterH);
        showSaturationJitter(s.colorJitterS);
        showLightnessJitter(s.colorJitterL);
        enableWetness(s.stampBlendStyle != 0 || s.useMarkerBlend);
        // One slider serves two fields: strength for styles 2 to 4, wetness for the rest.
        // setWetness() makes the matching choice when storing.
        switch (s.stampBlendStyle) {
        case 2:
            showWetness(p.strength);
            setWetnessLabel(0, translated(u"Strength:"));
            break;
        case 3:
            showWetness(p.strength);
            setWetnessLabel(0, translated(u"Paint Load:"));
            break;
        case 4:
            showWetness(p.strength);
            setWetnessLabel(0, translated(u"Clearmix:"));
            break;
        default:
            showWetness(p.wetness);
            setWetnessLabel(0, translated(u"Wetness:"));
            break;
        }
        showProfileIndex(profileIndexOf(s.profile));
        showRotateToStroke(s.rotateToStroke);
        // Brushes that smear, erase or use styles 2 to 4 are offered the shape type alone. The
        // list is settled before showTextureType() selects from it.
        if (p.smear || p.eraser || isSmudgeStyle() || isAcrylicStyle() || isClearmixStyle())
            removeTextureTypeName(translated(kShapeColors));
        else
            addTextureTypeName(translated(kShapeColors));
        showTextureType(m_current.customBrushType);
        layoutCustomPages();
    } else {
        // Must come before the loop: metaOf() is dereferenced there untested, which is valid just
        // for indexes below this count.
        const int count = refreshMetaNames();
        for (int index = 0; index < count; ++index) {
            kyBrushMetaParameter& meta = *metaOf(index);
            // The slider's top is capped at 255: a maxValue of 500 gives 255, one of 100 stays
            // 100.
            setMetaSliderRange(index, meta.minValue, std::min(meta.maxValue, maxRadiusLimit()), meta.stepValue);
            setMetaSliderDisplay(index, meta.value);
        }
        showClearmixMode(isMarloClearmixBrush());
        layoutMetaSliders(count);
    }
    setBrushName(ZnBrushLibrary::instance().brushDisplayName(m_cmdId));
    refreshIcon();
    setEditAvailable(ZnBrushLibrary::instance().hasBrushForCommand(m_cmdId));
    redrawPreview();
    if (isCustomBrush())
        redrawTexture();
}

// Picks the first picture that loads. With useTextureIcon set and a texture named, the texture's
// icon is tried, otherwise the personalized one; if that attempt fails, the preset's own icon is
// used. A failed texture icon does not fall back to the personalized one.
void ZnBrushEditorController::refreshIcon()
{
    ZnBrushIconProvider& icons = ZnBrushIconProvider::instance();
    IString presetIcon;
    resolveIcon(icons.paletteIconFileNames(m_current).normal, presetIcon);
    IString path;
    if (!m_current.useTextureIcon || m_current.customBrushName.isEmpty()) {
        if (!m_current.personalizedIcon.isEmpty() &&
            resolveIcon(icons.iconFileNames(m_current.personalizedIcon).normal, path) && setIcon(path))
            return;
    } else if (resolveIcon(icons.textureIconFileNames(m_current.customBrushName).normal, path) && setIcon(path)) {
        return;
    }
    setIcon(presetIcon);
}

// The pointer leads into m_current, so do not keep it across load(), cancel() or reset(), which
// replace that record.
kyBrushMetaParameter* ZnBrushEditorController::metaOf(int index)
{
    if (index < 0 || index > 2 || !m_metaNames[index])
        return nullptr;
    // The index operator adds a default entry when the brush lacks this parameter, so a valid name
    // always gives a pointer.
    return &m_current.metaParameters[IString(m_metaNames[index])];
}

const kyBrushMetaParameter* ZnBrushEditorController::metaOf(int index) const
{
    if (index < 0 || index > 2 || !m_metaNames[index])
        return nullptr;
    // The const form searches instead, so reading never adds an entry; a missing one gives null,
    // which callers report as 0.
    const auto found = m_current.metaParameters.find(IString(m_metaNames[index]));
    return found == m_current.metaParameters.end() ? nullptr : &found->second;
}

void ZnBrushEditorController::setMetaSliderDisplay(int index, float value)
{
    IString text;
    if (index >= 0 && index < 3 && m_metaNames[index])
        text = m_metaLabels[index] + IString(u" ") +
               formatMetaValue(m_current.mediaType, IString(m_metaNames[index]), value);
    else
        text.format("%.1f", double(value));
    setMetaSliderValue(index, value);
    setMetaSliderLabel(index, text);
}

// One end of a minimum/maximum pair: clamp, store, apply, show, and pull
// the other end along when the two would cross.
void ZnBrushEditorController::setLimit(const LinkedLimit& limit, float value)
{
    // Example: with minimum 10 and maximum 20, setMaxRadius(5) stores and shows 5, finds 10 > 5
    // and calls setMinRadius(5). That call finds the maximum already at 5, and 5 < 5 is false, so
    // the chain ends. It ends because the field is stored before the partner is called, the
    // comparison is strict, and both ends share the same limits.
    value = clamped(value, limit.low, limit.high);
    m_current.paint.*limit.field = value;
    apply();
    (this->*limit.show)(value);
    const float other = m_current.paint.*limit.partner;
    if (limit.isMaximum ? other > value : other < value)
        (this->*limit.setPartner)(value);
    pressureNotice();
}

void ZnBrushEditorController::setMaxRadius(float value)
{
    // The values are positional and must follow the member order of LinkedLimit. The flag true
    // makes the partner give way when it is larger than the new value.
    setLimit({&kyBrushPaintParameters::maxRadius, &kyBrushPaintParameters::minRadius, true, 0.1f, maxRadiusLimit(),
              &ZnBrushEditorController::showMaxRadius, &ZnBrushEditorController::setMinRadius},
             value);
}

void ZnBrushEditorController::setMinRadius(float value)
{
    // The mirror case: raising the minimum to 30 over a maximum of 20 lifts the maximum to 30.
    setLimit({&kyBrushPaintParameters::minRadius, &kyBrushPaintParameters::maxRadius, false, 0.1f, maxRadiusLimit(),
              &ZnBrushEditorController::showMinRadius, &ZnBrushEditorController::setMaxRadius},
             value);
}

void ZnBrushEditorController::setMaxOpacity(float value)
{
    setLimit({&kyBrushPaintParameters::maxOpacity, &kyBrushPaintParameters::minOpacity, true, 0.01f, 1.0f,
              &ZnBrushEditorController::showMaxOpacity, &ZnBrushEditorController::setMinOpacity},
             value);
}

void ZnBrushEditorController::setMinOpacity(float value)
{
    setLimit({&kyBrushPaintParameters::minOpacity, &kyBrushPaintParameters::maxOpacity, false, 0.01f, 1.0f,
              &ZnBrushEditorController::showMinOpacity, &ZnBrushEditorController::setMaxOpacity},
             value);
}

// The plain setters: clamp, store, apply, show.
#define QM_BRUSH_EDITOR_SETTER(setter, field, low, high, show) \
    void ZnBrushEditorController::setter(float value)          \
    {                                                          \
        value = clamped(value, low, high);                     \
        m_current.field = value;                               \
        apply();                                               \
        show(value);                                           \
    }

// Each setter shows the clamped value, so the control snaps back to the limit: setAngle(400)
// stores and shows 360, it does not wrap to 40. Unlike setLimit(), these do not tell the pen
// pressure dialog.
QM_BRUSH_EDITOR_SETTER(setSquish, paint.squish, 0.01f, 1.0f, showSquish)
QM_BRUSH_EDITOR_SETTER(setAngle, paint.angle, 0.0f, 360.0f, showAngle)
QM_BRUSH_EDITOR_SETTER(setSpacing, stroke.spacingBias, 0.1f, 10.0f, showSpacing)
QM_BRUSH_EDITOR_SETTER(setSpacingNoise, stroke.spacingNoise, 0.0f, 20.0f, showSpacingNoise)
QM_BRUSH_EDITOR_SETTER(setOpacityJitter, stroke.opacityJitter, 0.0f, 20.0f, showOpacityJitter)
QM_BRUSH_EDITOR_SETTER(setRadiusJitter, stroke.radiusJitter, 0.0f, 20.0f, showRadiusJitter)
QM_BRUSH_EDITOR_SETTER(setHueJitter, stroke.colorJitterH, 0.0f, 180.0f, showHueJitter)
QM_BRUSH_EDITOR_SETTER(setSaturationJitter, stroke.colorJitterS, 0.0f, 100.0f, showSaturationJitter)
QM_BRUSH_EDITOR_SETTER(setLightnessJitter, stroke.colorJitterL, 0.0f, 100.0f, showLightnessJitter)
QM_BRUSH_EDITOR_SETTER(setRotationJitter, stroke.rotationJitter, 0.0f, 180.0f, showRotationJitter)

#undef QM_BRUSH_EDITOR_SETTER

void ZnBrushEditorController::setWetness(float value)
{
    value = clamped(value, 0, 1);
    // Marker blending reads the wetness; the styles that mix paint read the
    // strength. A plain brush has neither, so only the display changes.
    if (m_current.stroke.useMarkerBlend)
        m_current.paint.wetness = value;
    // Not an else: a brush with marker blending and one of these styles gets the value in both
    // fields.
    if (isSmudgeStyle() || isAcrylicStyle() || isClearmixStyle())
        m_current.paint.strength = value;
    apply();
    showWetness(value);
}

void ZnBrushEditorController::setProfileIndex(int index)
{
    // An index other than 0 or 2 gives the regular solid profile.
    m_current.stroke.profile = index == 0 ? AirbrushProfile : (index == 2 ? HardSolidProfile : RegularSolidProfile);
    apply();
}

int ZnBrushEditorController::profileIndexOf(int profile)
{
    // The inverse of setProfileIndex(). A profile outside the three is shown as 1.
    return profile == AirbrushProfile ? 0 : (profile == HardSolidProfile ? 2 : 1);
}

void ZnBrushEditorController::setRotateToStroke(bool on)
{
    m_current.stroke.rotateToStroke = on;
    apply();
}

void ZnBrushEditorController::setClearmixMode(bool on)
{
    // The two fields move as opposites: on gives style 4 without marker blending, off gives style
    // 1 with it. As a result setWetness() writes the strength when on and the wetness when off.
    m_current.stroke.stampBlendStyle = on ? 4 : 1;
    m_current.stroke.useMarkerBlend = !on;
    apply();
    showClearmixMode(on);
    // Switching clearmix off clears the paint texture here; reload() does so when it arrives at a
    // clearmix brush.
    if (!on)
        resetPaintTexture();
}

// The index meaning is shared with parameterRange() and setParameter(), so the three must be
// changed together. An unknown index answers 1 for a custom brush and 0 for any other.
float ZnBrushEditorController::parameterValue(int index) const
{
    const kyBrushPaintParameters& p = m_current.paint;
    if (isCustomBrush()) {
        switch (index) {
        case 0:
            return p.maxRadius;
        case 1:
            return p.minRadius;
        case 2:
            return p.maxOpacity;
        case 3:
            return p.minOpacity;
        case 4:
            return p.squish;
        case 5:
            return p.angle;
        default:
            return 1.0f;
        }
    }
    const kyBrushMetaParameter* meta = metaOf(index);
    return meta ? meta->value : 0.0f;
}

float ZnBrushEditorController::parameterRange(int index) const
{
    if (isCustomBrush())
        return index <= 1 && index >= 0 ? maxRadiusLimit() : (index == 2 || index == 3 ? 1.0f : 100.0f);
    const kyBrushMetaParameter* meta = metaOf(index);
    // The width of the range, not its upper end: limits of 5 and 105 give 100.
    return meta ? meta->maxValue - meta->minValue : 0.0f;
}

void ZnBrushEditorController::setParameter(int index, float value, bool final)
{
    if (isCustomBrush()) {
        switch (index) {
        case 0:
            setMaxRadius(value);
            // The ratio was taken when the resize began: minimum 5 and maximum 20 give 0.25, so a
            // new maximum of 40 sets the minimum to 10. A ratio of 0 leaves the minimum to the
            // crossing rule of setLimit().
            if (m_proportional && m_radiusRatio > 0)
                setMinRadius(value * m_radiusRatio);
            break;
        case 1:
            setMinRadius(value);
            break;
        case 2:
            setMaxOpacity(value);
            if (m_proportional && m_opacityRatio > 0)
                setMinOpacity(value * m_opacityRatio);
            break;
        case 3:
            setMinOpacity(value);
            break;
        case 4:
            setSquish(value);
            break;
        case 5:
            setAngle(value);
            break;
        default:
            break;
        }
    } else {
        kyBrushMetaParameter* meta = metaOf(index);
        if (!meta)
            return;
        // The order matters: applyMetaParameters() works the new value into the brush before
        // apply() hands the brush to the library.
        meta->value = clamped(value, meta->minValue, meta->maxValue);
        applyMetaParameters(m_current);
        apply();
        // Looked up again, so the slider shows what the brush holds after those two calls.
        setMetaSliderDisplay(index, metaOf(index)->value);
    }
    pressureNotice();
    // During a run of changes the caller passes false, and the preview is redrawn just for the
    // step marked final.
    if (final && isWindowVisible())
        redrawPreview();
}

void ZnBrushEditorController::beginProportionalResize()
{
    // Cleared before the early return, so another kind of brush never sees ratios from an earlier
    // resize.
    m_radiusRatio = m_opacityRatio = 0;
    m_proportional = true;
    if (!isCustomBrush())
        return;
    // A ratio is kept only when both ends are above the floor; both at the
    // floor move together.
    auto ratio = [](float low, float high, float floor) {
        // With radii, 0.1 and 0.1 give 1, 5 and 20 give 0.25, and 0.1 and 20 give 0, which keeps
        // the minimum at its floor while the maximum changes.
        if (low <= floor && high <= floor)
            return 1.0f;
        if (low > floor && high > floor)
            return low / high;
        return 0.0f;
    };
    const kyBrushPaintParameters& p = m_current.paint;
    // The floors passed lie slightly above the setters' limits of 0.1 and 0.01, so a value resting
    // on its limit counts as at the floor despite float rounding.
    m_radiusRatio = ratio(p.minRadius, p.maxRadius, 0.1001f);
    m_opacityRatio = ratio(p.minOpacity, p.maxOpacity, 0.01001f);
}

void ZnBrushEditorController::endProportionalResize()
{
    m_radiusRatio = m_opacityRatio = 0;
    m_proportional = false;
}

void ZnBrushEditorController::personalize()
{
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    ZnBrushPersonalization choice;
    choice.name = library.brushDisplayName(m_cmdId);
    choice.icon = m_current.personalizedIcon;
    choice.presetIcon = ZnBrushIconProvider::instance().paletteIconFileNames(m_current).normal;
    choice.textureName = m_current.customBrushName;
    // A brush without a texture starts the dialog with the option off, whatever its stored flag
    // says.
    choice.useTextureIcon = m_current.useTextureIcon && !m_current.customBrushName.isEmpty();
    if (!runPersonalization(choice))
        return;
    const IString name = ZnBrushLibrary::sanitizeBrushName(choice.name);
    // A name that is empty after sanitizing means no change. The comparison is with the stored
    // personalizedName, not with the display name the dialog opened with.
    const bool nameChanged = !name.isEmpty() && name != m_current.personalizedName;
    if (!nameChanged && choice.icon == m_current.personalizedIcon && choice.useTextureIcon == m_current.useTextureIcon)
        return;
    if (!name.isEmpty())
        m_current.personalizedName = name;
    m_current.personalizedIcon = choice.icon;
    m_current.useTextureIcon = choice.useTextureIcon;
    // The library must have the new name and icon before the window and the palette are refreshed,
    // since refresh() reads the display name from it.
    apply();
    refresh(false);
    refreshPalette();
    notifyPane(true, true);
    ZnMarkingMenuItem item;
    // Built last from m_current, so the stored menu item carries the new choice.
    library.markingMenuItemForParameters(m_current, item);
    ZnMarkingMenuCatalogue::instance().store(item);
}
