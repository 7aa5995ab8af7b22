#pragma once
// Enters the canvas, image and selection-edit actions in the action
// registry ("CanvasSize", "Clear", "Copy", "Cut", "FlipCanvas",
// "GrowCanvas", "ImageColor", "ImageSize", "RotateCanvas"; the layer actions
// are registerLayerActions', the flood fill registerUserActions'). The
// program calls it once at start-up; calling it again changes nothing.
void registerCanvasActions();
