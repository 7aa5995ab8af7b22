/*
 * Hands the target and the writer unchanged to kyOS::saveReplacing and returns its answer.
 */
#include "fileformats/document/replace_file.h"

#include "foundation/files/safe_save.h"

bool saveReplacing(const std::string& target, const std::function<bool(const std::string& temporaryPath)>& write)
{
    return kyOS::saveReplacing(target, write);
}
