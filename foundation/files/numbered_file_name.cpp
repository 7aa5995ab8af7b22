// kyWinFileSystemManager::uniqueNumberedFileName. The number is formatted
// on its own and joined to the name as text, so no character of the name
// ever reaches a format.
#include "foundation/files/file_system_manager.h"

#include <cstdio>
#include <string>

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

unsigned long long valueOf(const kyString::IString& digits)
{
    unsigned long long value = 0;
    for (unsigned i = 0; i < digits.length(); ++i)
        value = value * 10 + unsigned(digits[i] - u'0');
    return value;
}

// The number, zero-padded to width digits when width is above 1.
kyString::IString numberText(unsigned long long number, unsigned width)
{
    char buffer[64];
    if (width > 1 && width < 40)
        std::snprintf(buffer, sizeof buffer, "%0*llu", int(width), number);
    else
        std::snprintf(buffer, sizeof buffer, "%llu", number);
    return kyString::IString(buffer, kyString::UTF8Encoding);
}

}  // namespace

kyString::IString kyWinFileSystemManager::uniqueNumberedFileName(const kyString::IString& folder,
                                                                 const kyString::IString& baseName,
                                                                 const kyString::IString& extension, bool checkExisting)
{
    if (baseName.isEmpty())
        return kyString::IString();
    const kyOS::Filename joined(folder, baseName);
    kyString::IString stem = joined.baseName();
    if (stem.isEmpty())
        return kyString::IString();

    unsigned digits = 0;
    while (digits < stem.length() && isDigit(stem[stem.length() - 1 - digits]))
        ++digits;
    const unsigned digitsStart = stem.length() - digits;
    unsigned long long counter = valueOf(stem.substring(digitsStart));

    // The text from the first "%" up to the trailing number is set aside and
    // put back into every candidate at its old place.
    kyString::IString cut;
    const unsigned percent = stem.find(u'%');
    if (percent != kyString::IString::npos && percent < digitsStart) {
        cut = stem.substring(percent, digitsStart - percent);
        stem.erase(percent, digitsStart - percent);
    }
    const kyString::IString prefix = stem.substring(0, stem.length() - digits);

    kyString::IString suffix;
    if (!extension.isEmpty())
        suffix = kyString::IString(u".") + extension;
    else if (!joined.extension().isEmpty())
        suffix = kyString::IString(u".") + joined.extension();

    auto candidateFor = [&](unsigned long long number) {
        kyString::IString name = prefix + numberText(number, digits) + suffix;
        if (!cut.isEmpty())
            name.insert(percent, cut);
        return name;
    };

    kyString::IString candidate = candidateFor(++counter);
    kyFileList existing;
    if (checkExisting && listFolder(kyOS::Filename(folder), existing)) {
        auto taken = [&](const kyString::IString& name) {
            const kyOS::Filename full(folder, name);
            for (const kyOS::Filename& path : existing)
                if (path.path().compareNoCase(full.path()) == 0)
                    return true;
            return false;
        };
        while (taken(candidate))
            candidate = candidateFor(++counter);
    }
    return candidate;
}
