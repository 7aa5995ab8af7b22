#pragma once
// How far the pointer must leave its press point, in view pixels, before a
// press on an on-canvas control becomes a drag, by display scale. Scales
// that agree in their first two decimals share the distance stored first.
int dragThresholdForScale(float displayScale);
