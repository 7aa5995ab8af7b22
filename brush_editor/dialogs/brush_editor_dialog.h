#pragma once
// ZnWin32BrushEditorDialog: the modeless "Brush Properties" window (template
// 2013). Below the preview, the brush name and its icon it shows one page:
// the three generic sliders of a built-in brush (page 2015), or the four
// collapsible sections of a custom brush (page 2014 holding pages 2016,
// 2019, 2017 and 2018). It turns the controls' notifications into the
// controller's setters and commands, lays its pages out and remembers where
// it stands. Main thread only.
#include "brush_editor/dialogs/brush_preview_window.h"
#include "brush_editor/dialogs/transparent_background_image.h"
#include "brush_editor/dialogs/up_down_control.h"
#include "brush_editor/editor/brush_editor_dialog_model.h"
#include "windows/collapse_bar/collapse_button.h"
#include "windows/dialog/win32_dialog.h"

#include <memory>
#include <vector>

class ZnBrushEditorController;

class ZnWin32BrushEditorDialog : public ZnWin32Dialog {
public:
    enum Id {
        kTemplate = 2013,
        kCustomPage = 2014,
        kGenericPage = 2015,
        kSizePage = 2016,
        kAdvancedPage = 2017,
        kTexturePage = 2018,
        kColorPage = 2019,
        kSave = 8,
        kCancel = 2,
        kName = 1001,
        kEdit = 1002,
        kPagePlace = 1003,
        kPreview = 1073,
        kIcon = 1172,
        kReset = 1170,
        kExport = 1171,
        kClearmixCheck = 1041,
        kClearmixPicture = 1042,
        kClearmixGroup = 1016,
        kRotateToStroke = 1017,
        kCapture = 1021,
        kTextureType = 1022,
        kTexturePicture = 1023,
        kProfile = 1071,
        kWetnessLabel = 1040,
        kWetnessGroup = 1043,
    };
    static constexpr int kMetaGroups[3] = {1004, 1007, 1010};
    static constexpr int kMetaLabels[3] = {1005, 1008, 1011};
    static constexpr int kMetaSliders[3] = {1006, 1009, 1012};
    static constexpr int kMetaUpDowns[3] = {1013, 1014, 1015};
    static constexpr int kSectionHeaders[4] = {1037, 2029, 1038, 1039};

    explicit ZnWin32BrushEditorDialog(ZnBrushEditorController& controller);
    ~ZnWin32BrushEditorDialog() override;

    // Made hidden, owned by the main window; false when the template is
    // missing or a control cannot be made.
    bool create(w32::HWND parent);

    // What the controller shows.
    void setBrushName(const kyString::IString& text);
    bool setIcon(const kyString::IString& path);
    void setEditAvailable(bool on);
    void redrawPreview();
    void redrawTexture();
    void layoutMetaSliders(int count);
    void layoutCustomPages();
    void setMetaSliderRange(int index, float min, float max, float step);
    void setMetaSliderValue(int index, float value);
    void setMetaSliderLabel(int index, const kyString::IString& text);
    void setWetnessLabel(const kyString::IString& text);
    void showValue(ZnBrushValueField field, float value);
    void setValueRange(ZnBrushValueField field, float min, float max);
    void enableWetness(bool on);
    void showProfileIndex(int index);
    void showRotateToStroke(bool on);
    void showTextureType(const kyString::IString& type);
    void setCaptureOn(bool on);
    bool isCaptureOn();
    void showClearmixMode(bool on);
    void showColorSection(bool on) { m_colorSectionShown = on; }
    void addProfileName(const kyString::IString& text);
    void addTextureTypeName(const kyString::IString& text);
    void removeTextureTypeName(const kyString::IString& text);
    int textureTypeIndex();
    // To the stored place, or beside the main window when its title bar
    // would be on no screen there.
    void restorePosition();
    // The Save dialog of Export: the proposed name cleaned of characters no
    // file name may hold (saying so first).
    void runExportDialog();

    int onInitDialog() override;
    int onClose() override;
    int onCommand(int notification, int controlId) override;
    int onHScroll(int code, int position, w32::HWND control) override;
    bool onNotify(w32::NMHDR* header, w32::LRESULT& result) override;
    void onMove(int x, int y) override;
    void onDestroy() override;
    bool onAppMessage10(w32::WPARAM wParam, w32::LPARAM lParam) override;

    // The pages by template number (null before initialisation).
    ZnWin32Dialog* page(int templateId) const;
    ZnWin32Dialog* currentPage() const { return m_currentPage; }
    ZnWinCollapseButton* section(int index) const { return m_sections[index].get(); }
    ZnWin32BrushPreview* preview() const { return m_preview.get(); }
    ZnWin32MediaTypeImage* iconImage() const { return m_iconImage.get(); }
    bool isWetnessRowShown() const { return m_wetnessRowShown; }
    const ZnMetaSliderScale& metaScale(int index) const { return m_metaScale[index]; }

private:
    enum PageSlot { kGeneric, kCustom, kSize, kColor, kAdvanced, kTexture, kPageCount };
    ZnWin32Dialog& pageOf(const ZnBrushValueRow& row) const;
    void showPage(ZnWin32Dialog* next);
    // The dialog grows by dy; the bottom row follows.
    void changeHeight(int dy);
    static int heightOf(w32::HWND window);
    // Places a window of a page at y; answers y after it and a gap of one.
    int stackAt(ZnWin32Dialog& page, w32::HWND window, int y, bool shown);
    void alignWetnessRow();
    void setValueFromRow(const ZnBrushValueRow& row, float value);
    float editValue(const ZnBrushValueRow& row);
    bool refuseWhileCapturing(int kind);
    void close();

    ZnBrushEditorController& m_controller;
    std::unique_ptr<ZnWin32BrushPreview> m_preview;
    std::unique_ptr<ZnWin32BrushPreview> m_texturePreview;
    std::unique_ptr<ZnWin32MediaTypeImage> m_iconImage;
    std::unique_ptr<ZnWin32TransparentBackgroundImage> m_clearmixImage;
    std::unique_ptr<ZnWinCollapseButton> m_sections[4];
    std::unique_ptr<ZnWin32Dialog> m_pages[kPageCount];
    std::vector<std::unique_ptr<ZnWin32UpDownArrows>> m_upDowns;
    ZnWin32Dialog* m_currentPage = nullptr;
    int m_metaCount = 3;
    bool m_metaMarlo = true;
    ZnMetaSliderScale m_metaScale[3];
    bool m_colorSectionShown = true;
    bool m_wetnessRowShown = true;
    // The generic page's template geometry: group height and gap, the first
    // group's top, the clearmix group's bottom, each group item's offset
    // from its group's top.
    struct MetaGeometry {
        int groupHeight = 0, gap = 0, firstTop = 0, clearmixBottom = 0, clearmixHeight = 0;
        int offsets[3][4] = {};
        int lefts[3][4] = {};
    } m_meta;
};
