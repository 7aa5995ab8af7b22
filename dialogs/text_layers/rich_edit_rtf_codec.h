#pragma once
// The rich edit control's RTF: its characters grouped into runs of one
// format, written and read by the text-layer RTF converter.
#include "paintcore/layers/layer_text_obj.h"
#include "platform/w32/controls/rich_edit.h"

// Puts the codec in place for every rich edit control; idempotent.
void installRichEditRtfCodec();

// The control's content as a text object (one reference, the caller's), and
// a text object as the control's content.
paintcore::LayerTextObj* textObjOfRichText(const w32::RichTextContent& content);
w32::RichTextContent richTextOfTextObj(const paintcore::LayerTextObj& textObj);
