#pragma once
// ZnBrushLibrary: the process-wide store of every brush the user can pick.
// It holds the brush groups, resolves brush command ids to presets, keeps
// the quick-access list, the prototype of each media type and the counter
// of custom ids, and builds the marking-menu items of custom brushes.
//
// Command ids are compared as unsigned numbers wherever a range is tested,
// so a negative id lies above every bound.
#include "brushes/library/brush_group.h"
#include "brushes/library/brush_presets_version_manager.h"
#include "brushes/library/marking_menu_catalogue.h"
#include "brushes/library/quick_group.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ZnBrushLibrary : public ZnBrushPresetsTarget {
public:
    static constexpr int kFirstCustomId = 10000;
    static constexpr int kMaxGroups = 17;  // "full" above this many groups

    // The single library, made on first use.
    static ZnBrushLibrary& instance();

    // Fills the type presets through a version manager. Tests and tools
    // make libraries of their own; the program uses instance().
    ZnBrushLibrary();
    ~ZnBrushLibrary() override;
    ZnBrushLibrary(const ZnBrushLibrary&) = delete;
    ZnBrushLibrary& operator=(const ZnBrushLibrary&) = delete;

    // Lookups by command id; unregistered ids answer with defaults.
    const kyBrushPresetParameters& brushForCommand(int id) const;
    const kyBrushPresetParameters& factoryBrushForCommand(int id) const;
    bool hasBrushForCommand(int id) const;
    kyString::IString mediaTypeKeyForCommand(int id) const;
    bool isFloodFillCommand(int id) const;
    bool isFloodFillAllCommand(int id) const;
    bool isBlurCommand(int id) const;
    bool isSharpenCommand(int id) const;
    kyString::IString kindNameForCommand(int id) const;
    kyString::IString brushDisplayName(int id) const;
    bool isTexturePresetCommand(int id) const;
    bool isBrushTypeCommand(int id) const;
    bool isQuickCommand(int id) const;
    int groupIndexOfCommand(int id) const;
    bool allowsDragOutForCommand(int id) const;
    void loadIconForCommand(int id, kyString::IString& normal, kyString::IString& hover,
                            kyString::IString& pressed) const;
    kyString::IString typeDisplayName(int mediaType) const;

    // Group queries; indexes out of range answer with defaults.
    int groupCount() const { return static_cast<int>(m_groups.size()); }
    bool isValidGroupIndex(int index) const { return index >= 0 && index < groupCount(); }
    kyString::IString groupDisplayName(int index) const;
    int groupSize(int index) const;
    int groupMaxCount(int index) const;
    bool isGroupCollapsed(int index) const;
    bool groupAcceptsDrops(int index) const;
    bool groupAllowsDragOut(int index) const;
    // -1 asks whether the library holds more groups than it shows.
    bool isGroupFull(int index) const;
    bool isLibraryFull() const;
    int commandAt(int index, int position) const;
    const kyBrushPresetParameters& presetParametersAt(int index, int position) const;
    void loadIconAt(int index, int position, kyString::IString& normal, kyString::IString& hover,
                    kyString::IString& pressed) const;
    bool groupHasQuickCommand(int index) const;
    bool findGroupByName(const kyString::IString& name, int& index) const;
    bool isGroupNameUsed(const kyString::IString& name) const;

    // Quick group.
    int quickGroupCount() const { return m_quickGroup.size(); }
    int quickCommandAt(int position) const { return m_quickGroup.at(position); }
    bool addQuickGroupCommand(int id);
    bool replaceQuickCommand(int newId, int oldId);
    void buildQuickGroup(bool useBuiltInList) override;

    // Marking-menu items.
    void markingMenuItemForPreset(const ZnBrushPreset& preset, ZnMarkingMenuItem& item) const;
    void markingMenuItemForParameters(const kyBrushPresetParameters& parameters, ZnMarkingMenuItem& item) const;
    void registerMarkingMenuItems();
    void collectCustomMarkingMenuItems(std::map<int, ZnMarkingMenuItem>& items) const;

    // Writing into the preset file.
    bool writeGroups(kyXML::XMLWriter& writer) const;
    bool writeGroup(int index, kyXML::XMLWriter& writer) const;

    // Start-up steps.
    void buildDefaultGroups();
    void buildDefaultQuickGroup();
    void addMarloGroupIfMissing();
    void buildMarloGroup() override;
    bool isModified() const { return m_modified; }

    // Editing.
    static kyString::IString sanitizeBrushName(const kyString::IString& name);
    bool findOrAddGroup(const kyString::IString& name, int& index, bool searchFirst);
    bool insertGroupAfter(const kyString::IString& name, int index);
    ZnBrushGroup* newGroup(const kyString::IString& name);
    void makeUniqueGroupName(kyString::IString& name) const;
    bool setGroupDisplayName(int index, const kyString::IString& text);
    bool setGroupCollapsed(int index, bool collapsed);
    void setGroupMaxCount(int index, int count);
    bool deleteGroup(int index);
    void addPresetToGroup(ZnBrushGroup& group, ZnBrushPreset* preset) override;
    bool addBrushToGroup(int groupIndex, ZnBrushPreset* preset, bool importMode);
    bool addCustomBrush(int groupIndex, kyBrushPresetParameters current, kyBrushPresetParameters factory, int& id,
                        bool copyName, bool importImage, const kyString::IString& sourceName);
    bool newCustomBrushOfType(int groupIndex, int mediaType, int& id);
    bool copyBrushAsCustom(int groupIndex, int& id, int sourceId, bool asDoItYourself);
    bool duplicateBrush(int sourceId, int& id, int groupIndex, int targetId, bool keepType, bool asDoItYourself);
    bool moveBrush(int id, int targetGroup, int targetId);
    void renameBrush(int id, const kyString::IString& text);
    bool removeBrush(int id);
    int neighbourCommand(int id, int groupIndex) const;
    void resetToDefaults();

    // Brush-set archives.
    bool exportGroup(int index, const kyString::IString& destination);
    bool writeGroupArchive(int index, const kyString::IString& archivePath);
    bool importSet(const kyString::IString& path);
    bool importSetAfter(const kyString::IString& path, int index);
    bool importSetInto(const kyString::IString& path, int index);
    // Why the last import of an archive failed to open it, in words for the
    // user; empty when it was opened.
    const std::string& lastImportError() const { return m_importError; }

    // The library's content, for the built-in set builder and for checks.
    ZnBrushGroup* groupAt(int index) const { return m_groups[static_cast<size_t>(index)].get(); }
    void appendGroup(std::unique_ptr<ZnBrushGroup> group) override { m_groups.push_back(std::move(group)); }
    ZnBrushPresetMap& prototypeMap() override { return m_prototypeMap; }
    const ZnBrushPresetMap& commandMap() const { return m_commandMap; }
    std::vector<ZnBrushPresetRef>& basicPresets() override { return m_basicPresets; }
    std::vector<ZnBrushPresetRef>& marloPresets() override { return m_marloPresets; }
    ZnBrushPresetRef& syntheticPaintPrototype() override { return m_syntheticPaintPrototype; }
    ZnBrushPresetRef& smudgePrototype() override { return m_smudgePrototype; }
    ZnBrushPresetRef& clearmixPrototype() override { return m_clearmixPrototype; }
    int nextCustomId() const { return m_nextCustomId; }

private:
    ZnBrushPreset* registered(int id) const;
    ZnBrushPreset* firstGroupPresetWithCommand(int id, int* groupIndex) const;
    void markingMenuImagesForParameters(const kyBrushPresetParameters& parameters, ZnMarkingMenuItem& item) const;
    void moveLastGroupTo(int index);
    int takeNewCustomId();

    ZnBrushPresetMap m_prototypeMap;
    std::vector<ZnBrushPresetRef> m_basicPresets;
    std::vector<ZnBrushPresetRef> m_marloPresets;
    ZnBrushPresetRef m_defaultPreset;
    int m_nextCustomId = kFirstCustomId;
    std::vector<std::unique_ptr<ZnBrushGroup>> m_groups;
    ZnQuickGroup m_quickGroup;
    ZnBrushPresetMap m_commandMap;
    ZnBrushPresetRef m_syntheticPaintPrototype;
    ZnBrushPresetRef m_smudgePrototype;
    ZnBrushPresetRef m_clearmixPrototype;
    bool m_modified = false;
    std::string m_importError;
};
