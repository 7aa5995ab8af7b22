#pragma once
// ZnWinEditTextLayerDialog: the modal Edit Text Layer dialog. The text is
// written and formatted in a rich edit control; the font list, the size
// list, the effect buttons and the colour swatch format its selection. On
// OK the edited text object is built from the control's own RTF.
#include "dialogs/text_layers/rich_edit_control_manager.h"
#include "paintcore/layers/layer_text_obj.h"
#include "windows/dialog/win32_dialog.h"

#include <memory>

class ZnWinEditTextLayerDialog : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 2509;
    enum Control {
        kRichEdit = 1018,
        kFontList = 1019,
        kSizeList = 1020,
        kBoldButton = 1021,
        kItalicButton = 1022,
        kUnderlineButton = 1023,
        kStrikeOutButton = 1024,
        kSwatch = 1026,
    };

    // Holds a reference to the text; none: a new, empty text object.
    explicit ZnWinEditTextLayerDialog(paintcore::LayerTextObj* text);
    ~ZnWinEditTextLayerDialog() override;

    // True when the dialog ended with OK.
    bool showModal(w32::HWND owner);
    // The dialog's text object: after OK the edited one, or null when the
    // control's RTF gave none.
    paintcore::LayerTextObj* text() const { return m_text; }

    int onCommand(int notification, int controlId) override;
    int onInitDialog() override;
    bool onNotify(w32::NMHDR* header, w32::LRESULT& result) override;
    w32::INT_PTR onCtlColor(w32::HDC dc, w32::HWND control, int kind) override;
    void onGetMinMaxInfo(void* minMaxInfo) override;
    void onSize(int width, int height) override;

    ZnWinRichEditControlManager* richEdit() const { return m_richEdit.get(); }

private:
    void applyFontSelection();
    // The effect buttons pushed in for the effects the whole selection has.
    void showEffects(const w32::CHARFORMATW& format);
    void chooseColor();
    void fillSwatch(w32::COLORREF color);
    void acceptText();
    void releaseGdiObjects();

    paintcore::LayerTextObj* m_text;
    std::unique_ptr<ZnWinRichEditControlManager> m_richEdit;
    w32::COLORREF m_color = 0;
    int m_clientWidth = 0, m_clientHeight = 0;
    w32::HFONT m_buttonFonts[4] = {};
    w32::HBRUSH m_swatchBrush = nullptr;
};

// The style new texts start with: the text defaults of the controller.
TextRunStyle defaultRunStyle();
