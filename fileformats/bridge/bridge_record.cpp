/*
 * Fills, checks and stores the fixed record that both sides of the bridge exchange. Texts enter
 * through setters that share one length check and leave through bridgeFieldText, which does not
 * trust a field to be terminated. The record goes to disk as its plain memory image, so its layout
 * is the file format.
 */
#include "fileformats/bridge/bridge_record.h"

#include <cstdio>
#include <cstring>

namespace {

bool setField(char16_t* field, std::size_t units, const std::u16string& text)
{
    // One unit is kept for the terminator, so a field of 50 takes 49. A zero inside the text is
    // refused because reading would stop there.
    if (text.size() >= units || text.find(u'\0') != std::u16string::npos) {
        field[0] = 0;
        return false;
    }
    // Copies the terminator too; units behind it keep their old content.
    std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return true;
}

}  // namespace

// Covers the whole arrays, while clear() resets only the first unit of each text.
BridgeRecord::BridgeRecord() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void BridgeRecord::clear()
{
    header.clear();
    command[0] = format[0] = responsePath[0] = pixelPath[0] = imagePath[0] = 0;
}

bool BridgeRecord::setCommand(const std::u16string& text) { return setField(command, kNameUnits, text); }
bool BridgeRecord::setFormat(const std::u16string& text) { return setField(format, kNameUnits, text); }
bool BridgeRecord::setResponsePath(const std::u16string& text) { return setField(responsePath, kPathUnits, text); }
bool BridgeRecord::setPixelPath(const std::u16string& text) { return setField(pixelPath, kPathUnits, text); }
bool BridgeRecord::setImagePath(const std::u16string& text) { return setField(imagePath, kPathUnits, text); }

bool bridgeFieldText(const char16_t* field, std::size_t units, std::u16string& out)
{
    // The search ends at the field's size, so an unterminated field is not read beyond its end.
    for (std::size_t i = 0; i < units; ++i)
        if (field[i] == 0) {
            out.assign(field, i);
            return true;
        }
    out.clear();
    return false;
}

bool bridgeNameEquals(const std::u16string& a, const char16_t* b)
{
    const std::size_t n = std::char_traits<char16_t>::length(b);
    if (a.size() != n)
        return false;
    // Only A to Z are folded, by adding 32: 'S' (83) becomes 's' (115). Other characters must
    // match exactly.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (std::size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::string bridgeUtf8(const std::u16string& text)
{
    if (text.empty())
        return std::string();
    return std::string(kyString::IString(text.c_str()).asUTF8());
}

std::u16string bridgeUtf16(const std::string& text)
{
    return std::u16string(kyString::IString(text.c_str(), kyString::UTF8Encoding).c_str());
}

bool WriteBridgeRecord(const BridgeRecord& record, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(&record, 1, sizeof record, file) == sizeof record;
    // fclose comes first so that the file is closed even after a short write, and its own error
    // counts because buffered bytes may be written only then.
    return std::fclose(file) == 0 && written;
}

bool ReadBridgeRecord(const std::string& path, BridgeRecord& record)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // On a short file the record may already be partly overwritten, so its content counts only
    // when the result is true.
    const bool read = std::fread(&record, 1, sizeof record, file) == sizeof record;
    std::fclose(file);
    return read;
}
