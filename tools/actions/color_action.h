#pragma once
// "ChangeColor": the colour the brush paints with becomes the paint core's
// colour and is shown by every window that shows the colour, each told who
// made the change so that the maker can skip itself.
#include "foundation/maths/color_rgba.h"
#include "services/actions/action.h"

#include <functional>
#include <vector>

class ZnChangeColorAction : public kyAction {
public:
    ZnChangeColorAction() = default;
    ZnChangeColorAction(const kyColorRGBA& color, const void* owner) : color(color), owner(owner) {}

    bool perform() override;
    kyDictionary* properties() const override;
    // Starts from opaque black; up to four numbers of "color" replace their
    // channels; the colour is snapped.
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "ChangeColor"; }

    // The windows that show the colour (the colour pad, the Rondel's
    // indicator, the colour editor and library, the brush editor and pane)
    // each add a listener when they exist.
    using Listener = std::function<void(const kyColorRGBA& color, const void* owner)>;
    static std::vector<Listener>& listeners();
    // The owner of a colour only shown, not chosen (the screen eyedropper's
    // hover): a window with a preview place shows it there.
    static const void* previewOwner();

    kyColorRGBA color{0.0f, 0.0f, 0.0f, 0.0f};
    const void* owner = nullptr;  // not a property
};
