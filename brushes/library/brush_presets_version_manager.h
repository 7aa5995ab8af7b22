#pragma once
// ZnBrushPresetsVersionManager: the built-in content of the brush library:
// one preset per basic brush type, the marker-nib presets, the prototypes
// of the paints that smudge, the eight built-in groups and the default
// quick group. It holds no data; the library makes one for each use.
#include <functional>
#include <memory>

class ZnBrushLibrary;

class ZnBrushPresetsVersionManager {
public:
    virtual ~ZnBrushPresetsVersionManager() = default;
    // Appends the eight built-in groups.
    virtual void buildGroups(ZnBrushLibrary& library);
    // Appends the default quick group.
    virtual void fillQuickGroup(ZnBrushLibrary& library);
    // The basic and nib presets, the prototype map and the extra prototypes;
    // lists already filled stay as they are.
    virtual void fillTypePresets(ZnBrushLibrary& library);

    // A fresh manager from the application's factory (the built-in one
    // until the application installs another).
    static std::unique_ptr<ZnBrushPresetsVersionManager> create();
    // Null goes back to the built-in manager.
    static void setFactory(std::function<ZnBrushPresetsVersionManager*()> factory);
};

// The default quick group, in order.
extern const int kBuiltInQuickIds[36];
