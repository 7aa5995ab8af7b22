/*
 * Describes a pointer shape and puts off its native counterpart until the cursor is loaded or
 * activated. Construction only records the name, source and hot spot, and for ".cur" files also
 * checks the header. From then on the native side decides validity: load() asks the factory for it
 * once and keeps its answer, activate() goes through load(), and restore() acts only if a native
 * side exists.
 */
#include "ui/cursor.h"

#include "ui/dump_context.h"
#include "ui/factory.h"
#include "ui/image.h"
#include "ui/toolkit_impl.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kyUI {

namespace {

// A dot before the last slash belongs to a directory, so "a.b/hand" has no extension, while
// "b/Hand.CUR" gives "cur".
std::string lowerExtension(const kyString::IString& path)
{
    const std::string text = path.asUTF8();
    const size_t dot = text.rfind('.');
    const size_t slash = text.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
        return std::string();
    std::string extension = text.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Low byte first, whatever the host's byte order: bytes 2, 0 read as 2.
unsigned read16(const unsigned char* bytes) { return bytes[0] | unsigned(bytes[1]) << 8; }

}  // namespace

// The id doubles as the kind; 0 to 5 stay below FileKind, so they never pass for a file or image
// cursor.
Cursor::Cursor(int id) : m_name(standardCursorName(id)), m_kind(id) {}

// The given hot spot holds unless a ".cur" file supplies its own. With any other extension the
// cursor stays invalid until load() succeeds.
Cursor::Cursor(const kyString::IString& name, const kyString::IString& path, const Point& hotSpot)
    : m_name(name), m_resourceName(path), m_hotSpot(hotSpot), m_kind(FileKind)
{
    const std::string extension = lowerExtension(path);
    if (extension == "tiff" || extension == "png")
        m_valid = true;
    else if (extension == "cur")
        readCursorFile();
}

Cursor::Cursor(const kyString::IString& name, Image* image, const Point& hotSpot)
    : m_name(name), m_image(image), m_hotSpot(hotSpot), m_kind(ImageKind), m_valid(true)
{}

Cursor::~Cursor()
{
    delete m_impl;
    m_impl = nullptr;
    m_image.reset();
}

void Cursor::readCursorFile()
{
    // The header of a one-image cursor resource and its first directory
    // entry; a file shorter than that is not a cursor.
    unsigned char bytes[14];
    std::FILE* file = std::fopen(m_resourceName.asUTF8(), "rb");
    if (!file)
        return;
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (got < sizeof bytes)
        return;
    // In order: the reserved word, the type (2 marks a cursor, 1 an icon) and the number of
    // images.
    if (read16(bytes) != 0 || read16(bytes + 2) != 2 || read16(bytes + 4) != 1)
        return;
    const int width = bytes[6], height = bytes[7];
    const int x = static_cast<int>(read16(bytes + 10)), y = static_cast<int>(read16(bytes + 12));
    m_hotSpot.set(x, y);
    m_size.set(width, height);
    // The hot spot must lie inside the image: for 32 by 32, (31, 31) passes and (32, 0) does not.
    // Hot spot and size are stored even when this fails.
    m_valid = width >= 1 && height >= 1 && x < width && y < height;
}

const kyString::IString& Cursor::standardCursorName(int id)
{
    static const kyString::IString names[] = {
        u"com.vrnt.qmp.cursors.arrow",           u"com.vrnt.qmp.cursors.cross",
        u"com.vrnt.qmp.cursors.ibeam",           u"com.vrnt.qmp.cursors.pointHand",
        u"com.vrnt.qmp.cursors.leftRightResize", u"com.vrnt.qmp.cursors.upDownResize"};
    static const kyString::IString none;
    return id >= 0 && id < 6 ? names[id] : none;
}

bool Cursor::load()
{
    // An existing native side means loading was already tried, so its result stands, failure
    // included. Without a factory nothing is stored and a later call tries again.
    if (m_impl)
        return m_valid;
    if (Factory::instance())
        m_impl = Factory::instance()->createCursorImpl(this);
    m_valid = m_impl ? m_impl->load() : false;
    return m_valid;
}

bool Cursor::activate()
{
    // A true result implies that m_impl is set, which is why it is used unchecked below.
    if (!load())
        return false;
    m_impl->activate();
    return true;
}

void Cursor::restore()
{
    if (m_impl)
        m_impl->restore();
}

bool Cursor::dump(DumpContext& context, int indent, const char* label)
{
    // False means the entity was already written in this dump, so its fields are not repeated.
    if (!Entity::dump(context, indent, label))
        return false;
    context.print(indent + 1, "name: %s\n", m_name.asUTF8());
    context.print(indent + 1, "resource name: %s\n", m_resourceName.asUTF8());
    context.print(indent + 1, "hotspot: (%f, %f)\n", m_hotSpot.x, m_hotSpot.y);
    context.print(indent + 1, "size: (%f, %f)\n", m_size.x, m_size.y);
    context.print(indent + 1, "valid: %s\n", m_valid ? "true" : "false");
    return true;
}

}  // namespace kyUI
