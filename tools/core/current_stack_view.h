#pragma once
// The view of the paint core's current layer stack, on which the tools put
// their overlays, pucks and badges; null without a current stack. The
// canvas's host makes every stack's view a ZnLayerStackView.
class ZnLayerStackView;

ZnLayerStackView* currentStackView();
