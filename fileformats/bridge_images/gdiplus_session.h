#pragma once
// Reference-counted start and stop of the imaging library: the first
// acquisition starts it, the matching last release stops it.

bool gdiplusAcquire();
// The new count; a release without an acquisition leaves it at 0.
int gdiplusRelease();
