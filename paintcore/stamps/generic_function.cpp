#include "paintcore/stamps/generic_function.h"

namespace paintcore {

int NextGenericFunctionKind()
{
    static int nextKind = 0;
    return nextKind++;
}

const GenericFunctionKinds& GetGenericFunctionKinds()
{
    // Braced initialisation evaluates in order, which fixes the numbering.
    static const GenericFunctionKinds kinds{NextGenericFunctionKind(), NextGenericFunctionKind(),
                                            NextGenericFunctionKind(), NextGenericFunctionKind()};
    return kinds;
}

}  // namespace paintcore
