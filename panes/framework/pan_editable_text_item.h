#pragma once
// ZnPanEditableTextItem: a text item whose text the user edits in place. A
// double click opens the pane's edit box over the item (from the message
// loop, after the click is handled); losing the focus ends the edit (Enter
// takes the focus away, Escape keeps editing) and reports the edited text.
// A single press is reported on its own.

#include "panes/framework/pan_layout_items.h"
#include "ui/native_control.h"

namespace kyUI {
class Timer;
}

class ZnPane;

class ZnPanEditableTextItem : public ZnPanTextItem {
public:
    // Without an edit box the item is never edited.
    ZnPanEditableTextItem(const std::string& name, kyUI::EditBox* editBox, ZnPane* pane);
    ~ZnPanEditableTextItem() override;

    // Stores and shows the text in the item's font and colour, left aligned.
    void setText(const kyString::IString& text);
    void setEditFontSize(int size) { m_editFontSize = size; }
    void setFontSize(int size) { m_fontSize = size; }
    void setTextColor(kyUI::Color* color) { m_textColor = color; }
    void setBackgroundColor(kyUI::Color* color) { m_backgroundColor = color; }
    void setBorderColor(kyUI::Color* color) { m_borderColor = color; }
    const kyString::IString& text() const { return m_text; }
    bool isEditing() const { return m_editing; }

    bool onMouseEvent(kyUI::MouseEvent& event) override;
    void beginEditing(kyUI::Timer* timer);
    void onEditFocusChanged(kyUI::EditBox* box, bool focused);
    void onEditKey(bool commit);

    kyRTB::Signal textEdited;  // const ZnPanEditableTextItem*, const kyString::IString&
    kyRTB::Signal pressed;     // const ZnPanEditableTextItem*

private:
    ZnPane* m_pane;
    ky::RefPtr<kyUI::EditBox> m_editBox;
    bool m_editing = false;
    ky::RefPtr<kyUI::Color> m_textColor;
    ky::RefPtr<kyUI::Color> m_backgroundColor;
    ky::RefPtr<kyUI::Color> m_borderColor;
    kyString::IString m_text;
    kyString::IString m_fontFamily{u"Microsoft Sans Serif"};
    int m_editFontSize = 22;
    int m_fontSize = 12;
    ky::RefPtr<kyUI::Timer> m_editTimer;
};
