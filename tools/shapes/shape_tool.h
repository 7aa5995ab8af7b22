#pragma once
// ZnShapeTool: what the line, rectangle, oval and polyline tools share
// beside ZnTool: the shape they would paint now, for the view's preview,
// and the one process-wide active shape the view reads on every paint.
class ZnShapeTool {
public:
    virtual ~ZnShapeTool() = default;
    // A new[] array of count x, y pairs that the caller delete[]s, or null
    // with count 0 when there is no shape.
    virtual float* shapePoints(int* count, bool* closed) = 0;

    static void makeActiveShape(ZnShapeTool* tool);
    static void clearActiveShape();
    static ZnShapeTool* activeShape();
};
