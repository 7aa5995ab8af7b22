// The editor's logic on the real brush library: the setters with their
// clamps and linked limits, the wetness that only some styles read, the
// profile list, the indexed parameters with proportional resize, the meta
// sliders, Cancel and Reset, and personalisation.
#include "brush_editor/editor/tests/editor_fixture.h"

#include "brushes/brush_type_tables.h"
#include "tools/pads/brush_editor_parameters.h"

#include <functional>

using kyString::IString;

// Each limit is first clamped to 0.1 to 255, and then drags the other limit along if the two have
// crossed. With 8 to 20, a maximum of 5 lies below the minimum, so both become 5. A minimum of 300
// is cut to 255, which lies above 20, so the maximum rises to 255 too.
TEST_F(EditorTest, RadiusAndOpacityLimitsStayInOrderAndInRange)
{
    // Both limits are expected after a single change, so a case also shows whether the limit that
    // was not set moved or stayed.
    struct Case {
        const char* what;
        float min, max;
        std::function<void(ZnBrushEditorController&)> change;
        float wantMin, wantMax;
    } cases[] = {
        {"max below min", 8, 20, [](ZnBrushEditorController& e) { e.setMaxRadius(5); }, 5, 5},
        {"min above the limit", 8, 20, [](ZnBrushEditorController& e) { e.setMinRadius(300); }, 255, 255},
        {"max below the floor", 8, 20, [](ZnBrushEditorController& e) { e.setMaxRadius(0); }, 0.1f, 0.1f},
        {"min within", 8, 20, [](ZnBrushEditorController& e) { e.setMinRadius(12); }, 12, 20},
    };
    // Every case starts from a fresh brush, so a limit moved by one case cannot affect the next.
    for (const Case& c : cases) {
        edit(customBrush(c.min, c.max));
        c.change(*editor);
        // The same two numbers are checked in three places: the editor's working copy, the brush
        // stored in the library and the values shown in the window. A setter has to keep all three
        // in step.
        EXPECT_EQ(editor->current().paint.minRadius, c.wantMin) << c.what;
        EXPECT_EQ(editor->current().paint.maxRadius, c.wantMax) << c.what;
        EXPECT_EQ(stored().paint.minRadius, c.wantMin) << c.what << ": applied to the library at once";
        EXPECT_EQ(stored().paint.maxRadius, c.wantMax) << c.what;
        EXPECT_EQ(editor->shown["MinRadius"], c.wantMin) << c.what;
        EXPECT_EQ(editor->shown["MaxRadius"], c.wantMax) << c.what;
    }
    EXPECT_EQ(currentBrushCommand(), editor->cmdId()) << "the edited brush is selected again";

    // Opacity follows the same rule with a floor of 0.01, and these steps build on one another. A
    // maximum of 0.2 pulls the minimum down from 0.5 to 0.2. Then 0.001 is raised to 0.01 and the
    // minimum follows it down.
    edit(customBrush(2, 8));
    editor->setMinOpacity(0.5f);
    editor->setMaxOpacity(0.2f);
    EXPECT_EQ(editor->current().paint.minOpacity, 0.2f);
    editor->setMaxOpacity(0.001f);
    EXPECT_EQ(editor->current().paint.maxOpacity, 0.01f);
    EXPECT_EQ(editor->current().paint.minOpacity, 0.01f);
}

// These setters depend on no second value: an input beyond an end becomes that end, and one inside
// the range, such as the radius jitter of 3, passes unchanged.
TEST_F(EditorTest, PlainSettersClampToTheirRanges)
{
    edit(customBrush(2, 8));
    // The setters share one signature, so a pointer to member lets one loop drive them all. The
    // name in the third column is the key under which the shown value is recorded.
    struct Case {
        void (ZnBrushEditorController::*setter)(float);
        float value;
        const char* shown;
        float want;
    } cases[] = {
        {&ZnBrushEditorController::setSquish, 0, "Squish", 0.01f},
        {&ZnBrushEditorController::setAngle, 400, "Angle", 360},
        {&ZnBrushEditorController::setSpacing, 0, "Spacing", 0.1f},
        {&ZnBrushEditorController::setSpacingNoise, 25, "SpacingNoise", 20},
        {&ZnBrushEditorController::setOpacityJitter, -1, "OpacityJitter", 0},
        {&ZnBrushEditorController::setRadiusJitter, 3, "RadiusJitter", 3},
        {&ZnBrushEditorController::setHueJitter, 200, "HueJitter", 180},
        {&ZnBrushEditorController::setSaturationJitter, 150, "SaturationJitter", 100},
        {&ZnBrushEditorController::setLightnessJitter, 150, "LightnessJitter", 100},
        {&ZnBrushEditorController::setRotationJitter, 190, "RotationJitter", 180},
    };
    // The brush is not set anew between cases, so the values of all the setters pile up in it for
    // the checks after the loop. The raw pointer is needed because the ->* operator does not work
    // on a standard smart pointer.
    for (const Case& c : cases) {
        (editor.get()->*c.setter)(c.value);
        EXPECT_EQ(editor->shown[c.shown], c.want) << c.shown;
    }
    // The display was checked in the loop; this checks that the clamped number, not the typed one,
    // reached the library. The spacing setter stores its value in spacingBias.
    const kyBrushPresetParameters& s = stored();
    EXPECT_EQ(s.paint.squish, 0.01f);
    EXPECT_EQ(s.paint.angle, 360);
    EXPECT_EQ(s.stroke.spacingBias, 0.1f);
    EXPECT_EQ(s.stroke.spacingNoise, 20);
    EXPECT_EQ(s.stroke.colorJitterH, 180);
    EXPECT_EQ(s.stroke.colorJitterL, 100);
    EXPECT_EQ(s.stroke.rotationJitter, 180);
}

// One slider serves two fields. With 0.25 set, style 1 changes wetness, styles 2 and 3 change
// strength, style 4 changes both and style 0 changes neither. An expected 1.0 marks a field that
// the setter must leave alone.
TEST_F(EditorTest, WetnessReachesOnlyTheFieldTheStyleReads)
{
    struct Case {
        int style;
        bool marker;
        float wantWetness, wantStrength;
        const char* label;
    } cases[] = {
        {0, false, 1.0f, 1.0f, "Wetness:"},   {1, true, 0.25f, 1.0f, "Wetness:"},
        {2, false, 1.0f, 0.25f, "Strength:"}, {3, false, 1.0f, 0.25f, "Paint Load:"},
        {4, true, 0.25f, 0.25f, "Clearmix:"},
    };
    // The style and the marker flag go into the brush before edit(), because the setter chooses
    // its target field from the brush being edited.
    for (const Case& c : cases) {
        kyBrushPresetParameters r = customBrush(2, 8);
        r.stroke.stampBlendStyle = c.style;
        r.stroke.useMarkerBlend = c.marker;
        edit(r);
        editor->setWetness(0.25f);
        EXPECT_EQ(stored().paint.wetness, c.wantWetness) << c.style;
        EXPECT_EQ(stored().paint.strength, c.wantStrength) << c.style;
        EXPECT_EQ(editor->shown["Wetness"], 0.25f) << c.style << ": the display follows in every case";
        // The label and the enabled state are read only after a refresh. The slider is off just
        // for style 0 without marker blend, the case in which the setter writes neither field.
        editor->refresh(false);
        EXPECT_EQ(editor->wetnessLabel, c.label) << c.style;
        EXPECT_EQ(editor->wetnessEnabled, c.style != 0 || c.marker) << c.style;
    }
}

TEST_F(EditorTest, ProfileListHasThreeEntries)
{
    // The names and ranges are checked before this test calls edit(), so they must be there
    // without it.
    EXPECT_EQ(editor->profileNames, (std::vector<std::string>{"Soft", "Solid", "Hard"}));
    EXPECT_EQ(editor->ranges["MaxRadius"], std::make_pair(0.1f, 255.0f));
    EXPECT_EQ(editor->ranges["Wetness"], std::make_pair(0.0f, 1.0f));
    edit(customBrush(2, 8));
    // Index 7 has no entry in the list of three and gives the regular solid profile, the same as
    // index 1.
    const std::pair<int, int> chosen[] = {
        {0, AirbrushProfile}, {1, RegularSolidProfile}, {2, HardSolidProfile}, {7, RegularSolidProfile}};
    for (const auto& [index, profile] : chosen) {
        editor->setProfileIndex(index);
        EXPECT_EQ(stored().stroke.profile, profile) << index;
    }
    // The last pass of the loop chose index 7, so this is the stored name of the fallback profile.
    EXPECT_EQ(stored().profileName(), IString(u"regularSolid"));
    // The medium solid profile has no entry of its own and is shown as index 1, "Solid". Choosing
    // index 1 again would store the regular profile, so the mapping does not run both ways.
    kyBrushPresetParameters medium = customBrush(2, 8);
    medium.stroke.profile = MediumSolidProfile;
    edit(medium);
    EXPECT_EQ(editor->profileIndex, 1);
}

TEST_F(EditorTest, CustomBrushIndexedParametersAndProportionalResize)
{
    // For a custom brush, index 0 is the maximum radius: its range is the upper limit 255 and its
    // value the 8 given here.
    edit(customBrush(2, 8));
    EXPECT_EQ(editor->parameterRange(0), 255);
    EXPECT_EQ(editor->parameterRange(3), 1.0f);
    EXPECT_EQ(editor->parameterRange(7), 100);
    EXPECT_EQ(editor->parameterValue(0), 8);
    EXPECT_EQ(editor->parameterValue(9), 1.0f);

    // The ratio is taken at the start of the resize: 2 / 8 = 0.25. Setting the maximum to 20 then
    // gives a minimum of 20 × 0.25 = 5.
    editor->beginProportionalResize();
    EXPECT_EQ(editor->radiusRatio(), 0.25f);
    editor->setParameter(0, 20, false);
    EXPECT_EQ(stored().paint.maxRadius, 20);
    EXPECT_EQ(stored().paint.minRadius, 5);
    editor->endProportionalResize();
    // If the ratio were still in force, 40 would give a minimum of 10.
    editor->setParameter(0, 40, false);
    EXPECT_EQ(stored().paint.minRadius, 5) << "outside a resize the minimum stays";

    // With both limits at the floor of 0.1 the ratio is 1, so the two grow together and 6 gives 6.
    edit(customBrush(0.1f, 0.1f));
    editor->beginProportionalResize();
    EXPECT_EQ(editor->radiusRatio(), 1.0f);
    editor->setParameter(0, 6, false);
    EXPECT_EQ(stored().paint.minRadius, 6);

    // A minimum at the floor under a larger maximum counts as ratio 0, not 0.1 / 10 = 0.01. The
    // minimum therefore stays at 0.1 while the maximum grows to 30. The new begin call works out
    // the ratio afresh, although the resize before it was not ended.
    edit(customBrush(0.1f, 10));
    editor->beginProportionalResize();
    EXPECT_EQ(editor->radiusRatio(), 0.0f);
    editor->setParameter(0, 30, true);
    EXPECT_EQ(stored().paint.maxRadius, 30);
    EXPECT_EQ(stored().paint.minRadius, 0.1f);
    // The count is taken after the earlier calls, so the check sees the redraw of this one step.
    // The last argument of setParameter marks the final step.
    const int redraws = editor->previewRedraws;
    editor->setParameter(9, 3, true);
    EXPECT_EQ(editor->previewRedraws, redraws + 1) << "a final step redraws the preview";
}

// For a brush with meta parameters the same indexed calls address the meta sliders instead of the
// radius and its companions.
TEST_F(EditorTest, MetaSlidersClampStoreAndDeriveTheBrush)
{
    edit(library().factoryBrushForCommand(3));  // the airbrush
    IString label;
    // The function returns the parameter's key and fills in the label. A null key must stop the
    // test, because strings are built from it below.
    const char16_t* key = metaSliderLabel(AirbrushMedia, 0, label);
    ASSERT_NE(key, nullptr);
    // This is a copy, so the limits and the starting value stay as they were when setParameter
    // changes the brush.
    const kyBrushMetaParameter meta = editor->current().metaParameters.at(IString(key));
    EXPECT_GE(editor->metaSliders, 1);
    // The range is the span from minimum to maximum, while the value is the plain one, not counted
    // from the minimum.
    EXPECT_EQ(editor->parameterRange(0), meta.maxValue - meta.minValue);
    EXPECT_EQ(editor->parameterValue(0), meta.value);
    // Index 3 has no slider for this brush; both its value and its range read as 0.
    EXPECT_EQ(editor->parameterValue(3), 0.0f);
    EXPECT_EQ(editor->parameterRange(3), 0.0f);

    // A value 100 past the end is stored as the maximum. The brush's own fields are then worked
    // out from it, so the radius must differ from the factory one and agree between editor and
    // library.
    editor->setParameter(0, meta.maxValue + 100, false);
    EXPECT_EQ(stored().metaParameters.at(IString(key)).value, meta.maxValue);
    EXPECT_EQ(stored().paint.maxRadius, editor->current().paint.maxRadius);
    EXPECT_NE(stored().paint.maxRadius, library().factoryBrushForCommand(3).paint.maxRadius)
        << "the radius follows the size";
    EXPECT_EQ(editor->shown["meta0"], meta.maxValue);
    EXPECT_EQ(editor->metaLabels[0],
              std::string(label.asUTF8()) + " " + formatMetaValue(AirbrushMedia, IString(key), meta.maxValue).asUTF8());
    editor->setParameter(3, 5, false);  // no such slider: nothing
}

// Three states are kept apart by their radius: 50 is the live one, 30 the saved one and 8 the one
// to which reset() returns, even after a save.
TEST_F(EditorTest, CancelGoesBackToTheSavedBrushAndResetToTheFactoryOne)
{
    edit(customBrush(2, 8));
    editor->setMaxRadius(30);
    editor->save();
    // Setters write to the library at once, so cancel() has to put the saved brush back there and
    // cannot just drop a pending change.
    editor->setMaxRadius(50);
    editor->cancel();
    EXPECT_EQ(stored().paint.maxRadius, 30);
    EXPECT_EQ(editor->shown["MaxRadius"], 30) << "the window shows it again";
    editor->reset();
    EXPECT_EQ(stored().paint.maxRadius, 8);
    EXPECT_EQ(editor->current().paint.maxRadius, 8);
}

TEST_F(EditorTest, CustomBrushRefreshShowsOnlyTheSectionsTheBrushUses)
{
    // The same brush is changed and edited twice, so the two halves differ just in paint opacity
    // and smear.
    kyBrushPresetParameters r = customBrush(2, 8);
    r.paint.paintOpacity = 0;
    r.customBrushType = IString(u"texture");
    edit(r);
    EXPECT_FALSE(editor->colorSection);
    EXPECT_EQ(editor->textureType, "texture");
    EXPECT_EQ(editor->textureTypes, (std::vector<std::string>{"Shape", "Shape + Colors"}));
    EXPECT_GT(editor->textureRedraws, 0);

    // Paint opacity above 0 brings the colour section back, while smearing takes "Shape + Colors"
    // off the list.
    r.paint.paintOpacity = 1;
    r.paint.smear = true;
    edit(r);
    EXPECT_TRUE(editor->colorSection);
    EXPECT_EQ(editor->textureTypes, (std::vector<std::string>{"Shape"})) << "a smearing brush keeps no colours";

    // With the window hidden, refresh(false) skips the preview but refresh(true) draws it all the
    // same.
    editor->visible = false;
    const int redraws = editor->previewRedraws;
    editor->refresh(false);
    EXPECT_EQ(editor->previewRedraws, redraws) << "a hidden window is not drawn";
    editor->refresh(true);
    EXPECT_EQ(editor->previewRedraws, redraws + 1);
}

// The characters < > & " and ' are dropped and nothing is put in their place, so the two spaces
// around the & remain in "bInk  Wash". Typing "<>" leaves nothing, and the old name stays.
TEST_F(EditorTest, PersonalisedNamesLoseMarkupAndAnEmptyResultKeepsTheName)
{
    kyBrushPresetParameters r = customBrush(2, 8);
    r.personalizedName = IString(u"Mine");
    edit(r);
    struct Case {
        const char16_t* typed;
        const char* want;
    } cases[] = {{u"<>", "Mine"}, {u"<b>Ink & \"Wash\"'", "bInk  Wash"}, {u"Sea", "Sea"}};
    for (const Case& c : cases) {
        editor->answer.name = IString(c.typed);
        editor->personalize();
        EXPECT_EQ(std::string(stored().personalizedName.asUTF8()), c.want);
    }
    // The offered name was recorded when the last dialog opened, before "Sea" was stored, so it is
    // the result of the case before.
    EXPECT_EQ(std::string(editor->offered.name.asUTF8()), "bInk  Wash") << "the dialog starts from the display name";

    editor->answer.name = IString(u"Other");
    editor->personalizationOK = false;
    editor->personalize();
    EXPECT_EQ(std::string(stored().personalizedName.asUTF8()), "Sea") << "Cancel changes nothing";

    // Name and icon are taken separately: an empty name keeps "Sea" while the icon is still
    // stored.
    editor->personalizationOK = true;
    editor->answer.name = IString();
    editor->answer.icon = IString(u"palette_Pen");
    editor->personalize();
    EXPECT_EQ(stored().personalizedIcon, IString(u"palette_Pen"));
    EXPECT_EQ(std::string(stored().personalizedName.asUTF8()), "Sea");
}

TEST_F(EditorTest, TheOneEditorServesTheBrushResizeToolAndShowsAndHides)
{
    edit(customBrush(2, 8));
    RecordingEditor* made = nullptr;
    // The factory writes to a local variable through a reference, so it must be removed before
    // this test returns.
    ZnBrushEditorController::setFactory([&made] {
        made = new RecordingEditor;
        made->visible = false;
        return made;
    });
    // The first call runs the factory and the second must return the same object.
    ASSERT_EQ(ZnBrushEditorController::instance(), made);
    EXPECT_EQ(ZnBrushEditorController::instance(), made) << "made once";
    EXPECT_EQ(made->cmdId(), currentBrushCommand());
    EXPECT_FALSE(ZnBrushEditorController::isInstanceVisible());

    // The resize tool reaches the shared editor through this interface. The ratio is again 2 / 8,
    // so 20 gives a minimum of 5.
    brushEditorParameters().beginProportionalEdit();
    brushEditorParameters().setParameterValue(0, 20, false);
    brushEditorParameters().endProportionalEdit();
    EXPECT_EQ(stored().paint.minRadius, 5);
    EXPECT_EQ(brushEditorParameters().parameterRange(7), 100);

    ZnBrushEditorController::showInstance();
    EXPECT_TRUE(ZnBrushEditorController::isInstanceVisible());
    // Capture mode is turned on so that hiding the window has something to end.
    setBrushCaptureMode(1);
    ZnBrushEditorController::hideInstance();
    EXPECT_FALSE(ZnBrushEditorController::isInstanceVisible());
    EXPECT_EQ(brushCaptureMode(), 0) << "hiding ends capture mode";

    // With both the instance and the factory gone there is nothing to return or to make, so
    // instance() gives null.
    ZnBrushEditorController::destroyInstance();
    ZnBrushEditorController::setFactory(nullptr);
    EXPECT_EQ(ZnBrushEditorController::instance(), nullptr);
}
