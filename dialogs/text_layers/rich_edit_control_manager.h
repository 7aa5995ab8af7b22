#pragma once
// ZnWinRichEditControlManager: character formats applied to a rich edit
// control's selection (the insertion point when nothing is selected), and
// the control's content moved in and out as RTF.
#include "foundation/strings/istring.h"
#include "paintcore/layers/layer_text_obj.h"
#include "platform/w32/controls/rich_edit.h"
#include "windows/drawing/text_run_style.h"

class ZnWinRichEditControlManager {
public:
    enum Effect { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

    explicit ZnWinRichEditControlManager(w32::HWND richEdit);
    virtual ~ZnWinRichEditControlManager() = default;

    // Nothing for an empty name; at most 31 characters are set.
    void setFontFace(const kyString::IString& name);
    // Nothing below 8 points.
    void setFontSize(int points);
    void setEffects(w32::DWORD mask, w32::DWORD effects, bool on);
    // Off when the whole selection has the effect, else on.
    void toggleEffect(w32::DWORD effect);
    // True when the effect is on over the whole selection of that format.
    static bool coversSelection(const w32::CHARFORMATW& format, w32::DWORD effect);
    void setColor(w32::COLORREF color);
    void applyStyle(const TextRunStyle& style);
    // The selection's format; the mask names what is uniform over it.
    w32::CHARFORMATW selectionFormat() const;

    kyString::IString getRtf() const;
    void loadTextObj(const paintcore::LayerTextObj& text);
    // The control's content through its RTF: one reference, the caller's.
    paintcore::LayerTextObj* makeTextObj() const;

    w32::HWND handle() const { return m_richEdit; }

private:
    void setFormat(w32::CHARFORMATW& format);
    w32::HWND m_richEdit;
};
