#pragma once
// ZnBrushPresetsVersionManager: the built-in content of the brush library:
// one preset per basic brush type, the marker-nib presets, the prototypes
// of the paints that smudge, the eight built-in groups and the default
// quick group. It holds no data; the library makes one for each use and
// is what it fills.
#include "brushes/library/brush_group.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The parts of the brush library that the built-in content fills.
class ZnBrushPresetsTarget {
public:
    virtual ~ZnBrushPresetsTarget() = default;

    // The type presets and the prototype of each media type.
    virtual std::vector<ZnBrushPresetRef>& basicPresets() = 0;
    virtual std::vector<ZnBrushPresetRef>& marloPresets() = 0;
    virtual ZnBrushPresetMap& prototypeMap() = 0;
    virtual ZnBrushPresetRef& syntheticPaintPrototype() = 0;
    virtual ZnBrushPresetRef& smudgePrototype() = 0;
    virtual ZnBrushPresetRef& clearmixPrototype() = 0;

    // Groups: a preset joins a group and is registered under its command
    // id; a finished group is appended; the nib group is built from the
    // nib presets.
    virtual void addPresetToGroup(ZnBrushGroup& group, ZnBrushPreset* preset) = 0;
    virtual void appendGroup(std::unique_ptr<ZnBrushGroup> group) = 0;
    virtual void buildMarloGroup() = 0;
    // The quick group from kBuiltInQuickIds, or from the groups' presets.
    virtual void buildQuickGroup(bool useBuiltInList) = 0;
};

class ZnBrushPresetsVersionManager {
public:
    virtual ~ZnBrushPresetsVersionManager() = default;
    // Appends the eight built-in groups.
    virtual void buildGroups(ZnBrushPresetsTarget& library);
    // Appends the default quick group.
    virtual void fillQuickGroup(ZnBrushPresetsTarget& library);
    // The basic and nib presets, the prototype map and the extra prototypes;
    // lists already filled stay as they are.
    virtual void fillTypePresets(ZnBrushPresetsTarget& library);

    // A fresh manager from the application's factory (the built-in one
    // until the application installs another).
    static std::unique_ptr<ZnBrushPresetsVersionManager> create();
    // Null goes back to the built-in manager.
    static void setFactory(std::function<ZnBrushPresetsVersionManager*()> factory);
};

// The default quick group, in order.
extern const int kBuiltInQuickIds[36];
