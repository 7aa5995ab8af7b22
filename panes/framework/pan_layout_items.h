#pragma once
// The leaf items panes build their content from: a clickable item, an item
// with one named picture per state (and a rep that tiles its picture over
// the item), and an item that shows a line of text rendered to a picture,
// shortened with "..." when it does not fit. Each item makes its own rep,
// named after the item with "Rep".

#include "foundation/strings/istring.h"
#include "panes/framework/pane_item_reps.h"
#include "ui/color.h"
#include "ui/layout_item.h"

namespace kyUI {
class MouseEvent;
}

class ZnPanLayoutItem : public kyUI::WindowLayoutItem {
public:
    explicit ZnPanLayoutItem(const std::string& name) : WindowLayoutItem(name) {}

    // Not hit-testable while disabled; the rep shows state 3 (or 0 again).
    void setDisabled(bool disabled);
    bool isDisabled() const;
    // Emits clicked for the press and every drag while a button is held;
    // always consumes the event.
    bool onMouseEvent(kyUI::MouseEvent& event) override;

    kyRTB::Signal clicked;  // ZnPanLayoutItem*, kyUI::MouseEvent&
};

class ZnPanImageItemRep : public ZnPaneGenericItemRep {
public:
    explicit ZnPanImageItemRep(const std::string& name) : ZnPaneGenericItemRep(name) {}

    // The state's picture, loaded and cached when it has a name; then the
    // current state's picture, else state 0's.
    virtual kyUI::Image* imageForState(int state);
    kyUI::Image* stateImageFor(int state) override { return imageForState(state); }
};

class ZnPanImageItem : public ZnPanLayoutItem {
public:
    using ZnPanLayoutItem::ZnPanLayoutItem;
    // Makes the rep on first use, drops its pictures, stores the names;
    // nothing for an item whose rep is of another kind.
    void setImageNames(const kyString::IString& normal, const kyString::IString& over, const kyString::IString& pressed,
                       const kyString::IString& disabled);
};

class ZnPanImageItemTileRep : public ZnPanImageItemRep {
public:
    ZnPanImageItemTileRep(const std::string& name, kyUI::WindowLayoutItem* owner)
        : ZnPanImageItemRep(name), m_owner(owner)
    {}
    ~ZnPanImageItemTileRep() override { reset(); }

    // The owner's size in whole pixels, doubled on a double-resolution display.
    void targetSize(int& width, int& height) const;
    // The state's picture tiled over the target size; rebuilt when that size
    // changes.
    kyUI::Image* imageForState(int state) override;

private:
    kyUI::WindowLayoutItem* m_owner;
};

class ZnPanTextItemRep : public ZnPanImageItemRep {
public:
    ZnPanTextItemRep(const std::string& name, kyUI::WindowLayoutItem* owner);
    ~ZnPanTextItemRep() override;

    void setText(const kyString::IString& text, int alignment);
    void setText(const kyString::IString& text, float fontSize, int alignment);
    void setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily, int alignment);
    void setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily, kyUI::Color* color,
                 int alignment);
    void setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily, kyUI::Color* color,
                 int alignment, bool bold, bool italic, bool underline, bool strikeOut, float verticalOffset);

    // Renders the state's text at the owner's size (doubled with the font in
    // double-resolution scale mode) when it is not cached.
    kyUI::Image* imageForState(int state) override;
    // The text at w × h pixels with font size f, shortened to fit.
    kyUI::Image* renderText(const kyString::IString& text, int w, int h, float f);
    // The text as shortened to width w (for the given measure of it).
    const kyString::IString& text() const { return imageName(0); }
    const kyString::IString& fontFamily() const { return m_fontFamily; }
    float fontSize() const { return m_fontSize; }
    int alignment() const { return m_alignment; }
    kyUI::Color* textColor() const { return m_color.get(); }
    bool isStyled() const { return m_styled; }
    bool isBold() const { return m_bold; }
    // The text as the last rendering drew it.
    const kyString::IString& drawnText() const { return m_drawnText; }

private:
    void storeText(const kyString::IString& text);

    kyUI::WindowLayoutItem* m_owner;
    kyString::IString m_fontFamily{u"Microsoft Sans Serif"};
    float m_fontSize = 10.0f;
    int m_alignment = 0;
    ky::RefPtr<kyUI::Color> m_color;
    bool m_styled = false;
    bool m_bold = false, m_italic = false, m_underline = false, m_strikeOut = false;
    float m_verticalOffset = 0.0f;
    kyString::IString m_drawnText;
};

class ZnPanTextItem : public ZnPanLayoutItem {
public:
    using ZnPanLayoutItem::ZnPanLayoutItem;

    // Each form makes the rep on first use, forwards the text and drops the
    // pictures so that they are rendered again; the first four keep the
    // style.
    void setText(const kyString::IString& text, int alignment);
    void setText(const kyString::IString& text, float fontSize, int alignment);
    void setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily, int alignment);
    void setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily, kyUI::Color* color,
                 int alignment);
    void setText(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily, kyUI::Color* color,
                 int alignment, bool bold, bool italic, bool underline, bool strikeOut, float verticalOffset);

    // Null when the rep is of another kind.
    ZnPanTextItemRep* textRep();
};

// The text's box at (0, 0) with that font.
kyUI::Rectangle measureTextRect(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily);
int measureTextWidth(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily);
int measureTextHeight(const kyString::IString& text, float fontSize, const kyString::IString& fontFamily);
