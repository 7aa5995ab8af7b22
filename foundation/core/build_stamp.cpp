#include "foundation/core/build_stamp.h"

#ifndef QM_BUILD_STAMP
#define QM_BUILD_STAMP "000000000000"
#endif

namespace kyString {

static_assert(sizeof(QM_BUILD_STAMP) == 13, "the build stamp has twelve digits");

const char buildStamp[13] = QM_BUILD_STAMP;

}  // namespace kyString
