/*
 * Stores the name and ids as bounded copies, so the caller's text need not outlive the call; null
 * is stored as an empty string.
 */
#include "paintcore/ops/id_list.h"

namespace paintcore {

namespace {
std::string Bounded(const char* text) { return text ? std::string(text).substr(0, IdList::kMaxLength) : std::string(); }
}  // namespace

IdList::IdList(const char* name_) : name(Bounded(name_)) {}

void IdList::AddId(const char* id) { ids.push_back(Bounded(id)); }

void IdList::AddIds(const IdList& other)
{
    for (const std::string& id : other.ids)
        ids.push_back(id);
}

bool IdList::HasId(const char* id) const
{
    if (!id)
        return false;
    // The argument is compared uncut, so text longer than kMaxLength matches nothing.
    for (const std::string& known : ids)
        if (known == id)
            return true;
    return false;
}

bool IdList::NameEquals(const char* text) const { return text && name == text; }

}  // namespace paintcore
