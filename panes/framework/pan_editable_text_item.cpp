#include "panes/framework/pan_editable_text_item.h"

#include "panes/framework/pane.h"
#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_helpers.h"
#include "ui/events.h"
#include "ui/timer.h"

ZnPanEditableTextItem::ZnPanEditableTextItem(const std::string& name, kyUI::EditBox* editBox, ZnPane* pane)
    : ZnPanTextItem(name),
      m_pane(pane),
      m_editBox(editBox),
      m_textColor(sharedPaneColor(0, 0, 0, 255)),
      m_backgroundColor(sharedPaneColor(255, 255, 255, 255)),
      m_borderColor(sharedPaneColor(146, 175, 207, 255)),
      m_editTimer(new kyUI::Timer(0))
{
    m_editTimer->timeoutSignal.connect(kyRTB::bind(this, &ZnPanEditableTextItem::beginEditing), trackingSignal);
}

ZnPanEditableTextItem::~ZnPanEditableTextItem()
{
    m_editTimer->stop();
    if (m_editBox) {
        m_editBox->focusChanged.disconnectObject(this);
        m_editBox->editingFinished.disconnectObject(this);
    }
}

void ZnPanEditableTextItem::setText(const kyString::IString& text)
{
    m_text = text;
    ZnPanTextItem::setText(text, static_cast<float>(m_fontSize), m_fontFamily, m_textColor.get(), 0);
}

bool ZnPanEditableTextItem::onMouseEvent(kyUI::MouseEvent& event)
{
    if (event.isButtonPress() && event.clickCount() == 2) {
        m_editTimer->start();
        return true;
    }
    if (event.isInitialPress())
        pressed.emit<const ZnPanEditableTextItem*>(this);
    return false;
}

void ZnPanEditableTextItem::beginEditing(kyUI::Timer*)
{
    if (!m_editBox || m_editing)
        return;
    m_editing = true;
    setHitTestable(false);
    setVisible(false);
    if (m_pane)
        m_pane->invalidateItem(this, true, true);
    m_editBox->editingFinished.connect(kyRTB::bind(this, &ZnPanEditableTextItem::onEditKey), trackingSignal);

    kyUI::Rectangle f;
    itemFrameInWindow(m_pane, this, f);
    const int t = measureTextHeight(m_text, static_cast<float>(m_fontSize), m_fontFamily);
    f.set(f.x(), f.y(), f.width(), (f.height() + t) / 2);
    m_editBox->setTextColor(m_textColor.get());
    m_editBox->setBackgroundColor(m_backgroundColor.get());
    m_editBox->setBorderColor(m_borderColor.get());
    m_editBox->setText(m_text);
    m_editBox->setFontName(m_fontFamily);
    m_editBox->setFontSize(static_cast<float>(m_editFontSize));
    m_editBox->setFrame(f);
    // Before it takes the focus: setting the control's text again would drop
    // the selection of the whole name that the focus brings, and typing would
    // then go in front of the old name instead of replacing it.
    m_editBox->refresh();
    // Shown before it takes the focus: a hidden control cannot hold it.
    m_editBox->setVisible(true);
    m_editBox->setFocus(true);
    // Taking the focus may pass it through the pane first; only a loss after
    // the box holds it ends the edit.
    m_editBox->focusChanged.connect(kyRTB::bind(this, &ZnPanEditableTextItem::onEditFocusChanged), trackingSignal);
}

void ZnPanEditableTextItem::onEditKey(bool commit)
{
    if (!commit || !m_editBox)
        return;
    m_editBox->editingFinished.disconnectObject(this);
    m_editBox->setFocus(false);
}

void ZnPanEditableTextItem::onEditFocusChanged(kyUI::EditBox* box, bool focused)
{
    if (focused || !m_editing)
        return;
    box->focusChanged.disconnectObject(this);
    box->editingFinished.disconnectObject(this);
    m_editing = false;
    setHitTestable(true);
    setVisible(true);
    box->setVisible(false);
    textEdited.emit<const ZnPanEditableTextItem*, const kyString::IString&>(this, box->text());
    if (m_pane)
        m_pane->invalidateItem(this, true, true);
}
