/*
 * Reads radius, opacity, aspect and rotation from the master at each dab and returns 0.
 */
#include "paintcore/stamps/feedback_stamp_impl.h"

namespace paintcore {

int FeedbackStampImpl::DrawStamp(float x, float y, ilTile&)
{
    if (master && callback)
        callback(x, y, master->GetRadius(), master->GetOpacity(), master->GetAspect(), master->GetRotation());
    return 0;
}

}  // namespace paintcore
