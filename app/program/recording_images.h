#pragma once
// The pictures a recording holds (a renamed layer's icon, say) are written
// beside the recording as flat TIFF files and read back from them through
// the image file manager. Installed once at start-up.
void installRecordingImageFiles();
