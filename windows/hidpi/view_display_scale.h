#pragma once
// The display scale of the current canvas view (above 1 on high-density
// displays). The canvas installs the source when its view controller exists;
// until then the scale is 1.

using ZnDisplayScaleSource = float (*)();

void setViewDisplayScaleSource(ZnDisplayScaleSource source);
float currentViewDisplayScale();
