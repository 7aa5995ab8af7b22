#pragma once
// ZnPreferencesRondel: the model of the Rondel preferences page. It keeps
// its own composed picture of the Rondel (never the canvas's), the hit
// circles of the six menu buttons MM0 to MM5 and the hit rectangles of the
// current button's menu items, ten button pictures the user may give a
// button, and the list of commands under their category headers. Commands
// go straight into the marking-menu tool's live menus; button pictures
// reach the stored menu definitions only through applyButtonImages.
// Main thread only.
#include "paintcore/memory/image/il_image.h"
#include "ui/hot_regions/hot_region.h"
#include "windows/records/pen_event.h"

#include "foundation/strings/istring.h"

#include <map>
#include <memory>
#include <vector>

class ZnMM;
class ZnMMRondelOverlay;
class ZnRondelCompositor;
class kyMarkMenu;

// One row of the page's command list.
struct ZnRondelCommandRow {
    kyString::IString label;
    int row = 0;
};
using ZnRondelCommandMap = std::map<int, ZnRondelCommandRow>;

class ZnPreferencesRondel {
public:
    static constexpr int kButtonCount = 6;
    static constexpr int kMenuImageCount = 10;
    // MM5 keeps its picture.
    static constexpr unsigned kFixedImageButton = 5;

    // Works on the tool's menus (none: every menu operation answers false
    // or nothing). Builds the picture at scale 1 and selects MM0.
    explicit ZnPreferencesRondel(ZnMM* tool);
    virtual ~ZnPreferencesRondel();
    ZnPreferencesRondel(const ZnPreferencesRondel&) = delete;
    ZnPreferencesRondel& operator=(const ZnPreferencesRondel&) = delete;

    // The picture at the scale; another scale than the last rebuilds it.
    ilImage* composedImage(float scale);
    // The widget of the current button's menu, or null.
    kyMarkMenu* currentMarkMenu() const;
    // False for MM5; true and nothing for a button that was not built.
    bool assignImage(unsigned button, int imageIndex);
    // A press on the picture (pixels, y up) picks the button under it.
    bool pressRondel(const ZnPenEvent& event);
    // A press relative to the menu's centre (y up) highlights the item
    // under it.
    bool pressMenu(const ZnPenEvent& event);
    // The command goes on the current item of the current live menu.
    void assignCommand(int commandId);
    void selectButton(unsigned button);
    void highlightItem(int item);
    // The default pictures of the seven definitions, the default commands
    // of every live menu, and the buttons built again.
    void resetToFactoryDefaults();
    // The six buttons' pictures into the definitions MM0 to MM5.
    void applyButtonImages();
    // Rebuilt on every call.
    const ZnRondelCommandMap& commandList();
    // The picture of the table's image, or null outside it.
    ilImage* menuImage(unsigned index) const;

    unsigned currentButton() const { return m_currentButton; }
    float scale() const { return m_scale; }
    ZnMMRondelOverlay* button(unsigned index) const;
    const kyHotRegion& buttonRegion() const { return m_buttonRegion; }
    const kyHotRegion& itemRegion() const { return m_itemRegion; }
    ZnRondelCompositor* rondelImage() const { return m_rondelImage.get(); }

private:
    void ensureBuilt();
    void buildMenuImages();
    void buildButtons();
    void rebuildButtons();
    void rebuildItemRegions();
    bool placeButton(const kyString::IString& layout, const kyString::IString& name, int id);
    void release();
    void removeButtons();
    bool hasMenu(int index) const;

    ZnMM* m_tool;
    std::unique_ptr<ZnRondelCompositor> m_rondelImage;
    kyHotRegion m_buttonRegion;
    kyHotRegion m_itemRegion;
    std::vector<std::unique_ptr<ZnMMRondelOverlay>> m_menuImages;
    std::vector<std::unique_ptr<ZnMMRondelOverlay>> m_buttons;
    ZnRondelCommandMap m_commandMap;
    unsigned m_currentButton = 0;
    float m_scale = 1.0f;
};
