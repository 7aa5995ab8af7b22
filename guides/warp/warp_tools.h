#pragma once
// The warp tool joins every tool manager made afterwards, "ZnWarpAction" the
// action registry, and the tool manager's pending operations commit an open
// warp. Safe to call more than once.
void registerWarpTool();
