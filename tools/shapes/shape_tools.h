#pragma once
// The stroke-shape tools join the tool manager (line 17, rectangle 18,
// oval 19, polyline 20, smooth 24), the brush reads the smooth tool's
// steady-stroke switch, and the canvas offers them its pen events first
// while one is engaged.
struct ZnPenRoutingClients;

void registerShapeTools();
// Fills the routing's four shape-tool clients (line, rectangle, oval,
// polyline); the clients reach the tools through the tool manager.
void installShapeToolClients(ZnPenRoutingClients& clients);
void removeShapeToolClients(ZnPenRoutingClients& clients);
