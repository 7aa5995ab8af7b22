#pragma once
// The transform-layer tool joins the tool manager (id 4, spring-loaded by
// V) and its recorded action the registry ("TransformLayer").
void registerTransformTools();
