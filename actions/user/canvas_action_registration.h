#pragma once
// Enters the canvas, image and selection-edit actions in the action
// registry ("CanvasSize", "Clear", "Copy", "Cut", "FlipCanvas",
// "GrowCanvas", "ImageColor", "ImageSize", "RotateCanvas", "FloodFill"; the
// layer actions are registerLayerActions'). The program calls it once at
// start-up; calling it again changes nothing.
void registerCanvasActions();
