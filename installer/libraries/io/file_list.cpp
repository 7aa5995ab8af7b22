#include "installer/libraries/io/file_list.h"

#include <algorithm>

bool TKycFileList::add(TKycFile* entry)
{
    const QString key = entry->absolutePath();
    if (paths_.contains(key))
        return false;
    paths_.insert(key);
    if (front_)
        entries_.prepend(entry);
    else
        entries_.append(entry);
    return true;
}

TKycFile* TKycFileList::createEntry(const QString& path)
{
    auto* entry = new TKycFile(path, 1000, true);
    if (add(entry))
        return entry;
    delete entry;
    return nullptr;
}

TKycFile* TKycExecutableList::createEntry(const QString& path)
{
    auto* entry = new TKycExecutable(path);
    if (add(entry))
        return entry;
    delete entry;
    return nullptr;
}

void TKycFileList::clear()
{
    qDeleteAll(entries_);
    entries_.clear();
    paths_.clear();
}

int TKycFileList::compare(const TKycFile* a, const TKycFile* b)
{
    if (a == b)
        return 0;
    if (a->rank() != b->rank())
        return a->rank() - b->rank();
    const int byName = QString::compare(a->baseName(), b->baseName());
    if (byName != 0)
        return byName;
    const int byPath = QString::compare(a->absolutePath(), b->absolutePath());
    // Two entries are never equal.
    return byPath != 0 ? byPath : (a < b ? -1 : 1);
}

void TKycFileList::sort()
{
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const TKycFile* a, const TKycFile* b) { return compare(a, b) < 0; });
}
