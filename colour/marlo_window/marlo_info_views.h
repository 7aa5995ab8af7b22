#pragma once
// Two panels of the Marlo library image: the brand picture at the top
// (panel 0), and the current-colour view (panel 2): a large preview of the
// current Marlo colour in a marker-cap frame, its code and name, and under
// "Complementary" a bar of its complementary colours to pick from; "No
// Marlo Color Selected" without a current colour, the colourless blender
// in blender mode.
#include "colour/marlo_window/marlo_color_bar.h"
#include "colour/marlo_window/marlo_panel.h"

class ZnMarloColorEntry;
class ZnMarloLibraryController;

class ZnCurrentColorInfoView : public ZnMarloPanel {
public:
    ZnCurrentColorInfoView(int id, int x, int top, int width, int height, ZnMarloLibraryController& controller);
    ~ZnCurrentColorInfoView() override;

    int width() const override { return m_textWidth; }
    int height() const override { return m_height; }
    // The preview answers the shown colour's id (it drags like its cell);
    // -1 in blender mode.
    int hitTest(int x, int y) const override;
    ZnStateIcon* iconFor(int hotId) override;
    bool press(int hotId) override;
    void click(int hotId) override;
    void setPosition(int x, int top) override;
    void draw(paintcore::ImageBlender& blender, int imageWidth, int x, int top) override;
    void refresh() override;
    void setScale(int scale) override;
    void buildHotRegions(ZnToolTipReceiver& receiver) override;

    // Shows the colour: the preview, code and name, and the complementary
    // bar of the current entry.
    void setColor(uint32_t pixel, const kyString::IString& code, const kyString::IString& name);
    // The complementary colour under controller.complementaryBarX, or none.
    ZnMarloColorEntry* complementaryAtPointer() const;
    ZnMarloColorBar* complementaryBar() const { return m_complementaryBar.get(); }
    ilImage* preview() const { return m_preview.get(); }
    const kyString::IString& code() const { return m_code; }
    const kyString::IString& name() const { return m_name; }
    int shownId() const { return m_shownId; }

    bool forceUpdate = false;

private:
    void loadImages();
    // The base colour of a copy, else the colour number.
    static kyString::IString codeOf(const ZnMarloColorEntry& entry);

    ZnMarloLibraryController& m_controller;
    int m_textWidth;
    int m_height;
    int m_loadedScale = 0;
    int m_shownId;
    kyString::IString m_code, m_name;
    ilImageRef m_codeText, m_nameText;
    ilImageRef m_largeMask, m_previewFrame, m_arrow, m_background;
    ilImageRef m_preview;
    ilImageRef m_complementaryLabel, m_noSelectionLabel;
    ilImageRef m_blenderIcon, m_blenderCode, m_blenderName;
    std::unique_ptr<ZnMarloColorBar> m_complementaryBar;
};

class ZnMarloBrandView : public ZnMarloPanel {
public:
    ZnMarloBrandView(int id, int x, int top, int width, int height, const kyString::IString& imageName);
    ~ZnMarloBrandView() override;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void draw(paintcore::ImageBlender& blender, int imageWidth, int x, int top) override;
    // Drops the picture: the next draw loads it again.
    void refresh() override { m_image = ilImageRef(); }

private:
    int m_width, m_height;
    kyString::IString m_imageName;
    ilImageRef m_image;
};
