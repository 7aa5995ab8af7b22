#pragma once
// Enters the canvas, image, layer and selection-edit actions in the action
// registry ("CanvasSize", "Clear", "Copy", "Cut", "EditTextLayer",
// "FlipCanvas", "GrowCanvas", "ImageColor", "ImageSize",
// "LayerTransparency", "RenameLayer", "RotateCanvas", "FloodFill"). The
// program calls it once at start-up; calling it again changes nothing.
void registerCanvasActions();
