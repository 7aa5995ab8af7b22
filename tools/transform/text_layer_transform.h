#pragma once
// Places a text layer from its text object: the text's extent, scaled and
// turned about its middle, puts the lower-left corner of its bounds where
// the rasterised text must sit around the text's position. Nothing for a
// layer without a text object. Called after a text object was set.
void applyTextLayerTransform(int layerPosition);
