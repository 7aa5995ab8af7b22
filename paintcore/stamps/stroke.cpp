/*
 * Records pen samples, leaving out ignored values so that readers can tell a missing value from a
 * zero. Start and end are marks on samples: MarkStart waits for the next AddPoint, while MarkEnd
 * changes the sample already stored.
 */
#include "paintcore/stamps/stroke.h"

namespace paintcore {

int Stroke::AddPoint(float x, float y, float radius, float opacity, float aspect, float rotation)
{
    StrokeSample sample(x, y);
    if (!ignoreRadius)
        sample.SetRadius(radius);
    if (!ignoreOpacity)
        sample.SetOpacity(opacity);
    if (!ignoreAspect)
        sample.SetAspect(aspect);
    if (!ignoreRotation)
        sample.SetRotation(rotation);
    if (startPending) {
        sample.SetKind(kFirstSample);
        startPending = 0;
    }
    samples.Append(sample);
    return 1;
}

void Stroke::MarkEnd()
{
    const int last = samples.Count() - 1;
    if (last < 0)
        return;
    // Get gives read-only access, so a changed copy takes the old one's place.
    StrokeSample sample = samples.Get(last);
    sample.SetKind(kLastSample);
    samples.Remove(last);
    samples.Insert(last, sample);
}

void Stroke::RemoveLastPoint()
{
    if (samples.Count() > 0)
        samples.Remove(samples.Count() - 1);
}

}  // namespace paintcore
