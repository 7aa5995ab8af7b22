/*
 * Decodes a binary dialog template from memory into a DialogTemplate. A bounds-checked cursor
 * reads little-endian words, and double words, rectangles, strings and names are built from those,
 * so running out of bytes at any depth comes back as false. Fields are taken strictly in stored
 * order, the header and then each control, because each one's position depends on the length of
 * those before it. After a failure the result may be partly filled, so it is meaningful only when
 * the answer is true.
 */
#include "platform/w32/dialogs/dialog_template.h"

#include <cstdint>

namespace w32::detail {
namespace {

constexpr DWORD kSetFont = 0x40;  // DS_SETFONT
constexpr WORD kOrdinal = 0xFFFF;
// Templates are read only up to this many controls.
constexpr std::size_t kMaxItems = 1024;

class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    bool word(WORD* value)
    {
        // Testing m_at first keeps the unsigned subtraction from wrapping, as align4 can leave
        // m_at beyond the end.
        if (m_at > m_size || m_size - m_at < 2)
            return false;
        *value = static_cast<WORD>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return true;
    }
    bool dword(DWORD* value)
    {
        WORD low = 0, high = 0;
        if (!word(&low) || !word(&high))
            return false;
        *value = low | (static_cast<DWORD>(high) << 16);
        return true;
    }
    bool rect(RECT* r)
    {
        WORD v[4];
        for (WORD& w : v)
            if (!word(&w))
                return false;
        // The four words are x, y, width and height, and the signed cast keeps negative positions
        // (0xFFFF is -1). Words 7, 9, 48, 10 become left 7, top 9, right 55, bottom 19.
        const auto s = [](WORD w) { return static_cast<LONG>(static_cast<SHORT>(w)); };
        *r = RECT{s(v[0]), s(v[1]), s(v[0]) + s(v[2]), s(v[1]) + s(v[3])};
        return true;
    }
    bool text(std::u16string* out)
    {
        out->clear();
        for (WORD c = 0;;) {
            if (!word(&c))
                return false;
            if (!c)
                return true;
            out->push_back(static_cast<char16_t>(c));
        }
    }
    // A name or, after 0xFFFF, a number (0 alone: none).
    bool nameOrOrdinal(std::u16string* name, WORD* ordinal)
    {
        WORD first = 0;
        *ordinal = 0;
        name->clear();
        if (!word(&first))
            return false;
        if (first == 0)
            return true;
        if (first == kOrdinal)
            return word(ordinal);
        name->push_back(static_cast<char16_t>(first));
        std::u16string rest;
        if (!text(&rest))
            return false;
        *name += rest;
        return true;
    }
    bool align4()
    {
        // Rounds the offset from the start of the template, not the memory address, up to a
        // multiple of 4: 18 becomes 20, and 20 stays.
        m_at = (m_at + 3) & ~std::size_t(3);
        return m_at <= m_size;
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_at = 0;
};

std::u16string standardClass(WORD atom)
{
    switch (atom) {
    case 0x80:
        return u"BUTTON";
    case 0x81:
        return u"EDIT";
    case 0x82:
        return u"STATIC";
    case 0x83:
        return u"LISTBOX";
    case 0x84:
        return u"SCROLLBAR";
    case 0x85:
        return u"COMBOBOX";
    default:
        return u"";
    }
}

}  // namespace

bool readDialogTemplate(const void* bytes, std::size_t size, DialogTemplate* dialog)
{
    if (!bytes || !dialog)
        return false;
    Reader in(static_cast<const std::uint8_t*>(bytes), size);
    *dialog = DialogTemplate{};
    WORD count = 0;
    std::u16string menuName;
    std::u16string className;
    WORD ordinal = 0;
    // The menu and the dialog class are read only to move past them; their values are dropped.
    if (!in.dword(&dialog->style) || !in.dword(&dialog->exStyle) || !in.word(&count) || !in.rect(&dialog->units) ||
        !in.nameOrOrdinal(&menuName, &ordinal) || !in.nameOrOrdinal(&className, &ordinal) ||
        !in.text(&dialog->caption) || count > kMaxItems)
        return false;
    if (dialog->style & kSetFont) {
        dialog->hasFont = true;
        if (!in.word(&dialog->pointSize) || !in.text(&dialog->fontName))
            return false;
    }
    for (WORD i = 0; i < count; ++i) {
        DialogItemTemplate item;
        WORD atom = 0;
        WORD textOrdinal = 0;
        WORD extra = 0;
        if (!in.align4() || !in.dword(&item.style) || !in.dword(&item.exStyle) || !in.rect(&item.units) ||
            !in.word(&item.id) || !in.nameOrOrdinal(&item.className, &atom) ||
            !in.nameOrOrdinal(&item.text, &textOrdinal) || !in.word(&extra))
            return false;
        if (item.className.empty())
            item.className = standardClass(atom);
        // A class number outside 0x80 to 0x85, or no class at all, refuses the whole template.
        if (item.className.empty())
            return false;
        // The extra data is counted in bytes but skipped in words, so a count of 3 skips two
        // words.
        for (WORD skipped = 0; skipped < extra; skipped += 2) {
            WORD ignored = 0;
            if (!in.word(&ignored))
                return false;
        }
        dialog->items.push_back(std::move(item));
    }
    return true;
}

}  // namespace w32::detail
