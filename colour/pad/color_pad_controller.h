#pragma once
// ZnColorPadController: joins the colour pad to the rest of the program. A
// colour picked on the pad becomes one change-colour action; a colour
// changed elsewhere (an action of another owner, the eyedropper, the colour
// editor, the Marlo library) is shown in the pad; the palette's picker
// button closes the palette and makes the eyedropper the current tool.
#include "canvas/views/view.h"
#include "colour/pad/color_pad.h"

class ZnColorPadController : public OnClickListener, public IColorPadListener {
public:
    // The process-wide controller, made on first use; it listens to the
    // change-colour actions from then on.
    static ZnColorPadController* instance();

    void colorPicked(const kyColorRGBA& colour) override;
    void onClick(ZnView* view) override;
    // Shown in the pad unless this controller made the change.
    void setColor(const kyColorRGBA& colour, const void* sender);
    void setColor(const kyColorRGBA& colour);

private:
    ZnColorPadController();
};
