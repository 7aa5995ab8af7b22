/*
 * Turns an XML description of resources into the binary templates that Windows menu, dialog,
 * accelerator and string resources use, kept in memory as a list of packed entries.
 * compileDescription parses the file, validates it against a RELAX NG schema and passes the root's
 * children one by one to a Compiler, which packs most kinds at once. Strings are gathered over the
 * whole document and packed in finish, so finish must follow the last element and come before the
 * results are taken. Faults in the content travel as CompileError and end up as the error text of
 * the result, which then holds no resources.
 */
#include "platform/w32/resources/description_compiler.h"

#include "foundation/strings/text_conversion.h"
#include "platform/w32/resources/style_names.h"

#include <libxml/parser.h>
#include <libxml/relaxng.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace w32 {
namespace {

// Resource type numbers the loader looks entries up by.
constexpr std::uint16_t kCursorType = 1;
constexpr std::uint16_t kIconType = 3;
constexpr std::uint16_t kMenuType = 4;
constexpr std::uint16_t kDialogType = 5;
constexpr std::uint16_t kStringType = 6;
constexpr std::uint16_t kAcceleratorType = 9;

// Menu template item flags.
constexpr std::uint16_t kMenuGrayed = 0x0001;
constexpr std::uint16_t kMenuChecked = 0x0008;
constexpr std::uint16_t kMenuPopup = 0x0010;
// Marks the last item of its level. The template stores no item count, so a reader depends on this
// bit to know where a level stops.
constexpr std::uint16_t kMenuEnd = 0x0080;

// Accelerator flags.
constexpr std::uint16_t kAccelVirtual = 0x01;
constexpr std::uint16_t kAccelShift = 0x04;
constexpr std::uint16_t kAccelControl = 0x08;
constexpr std::uint16_t kAccelAlt = 0x10;
// Does the same job for an accelerator table, which has no count either.
constexpr std::uint16_t kAccelLast = 0x80;

// Tells the reader that a point size and a font name follow the caption.
constexpr std::uint32_t kDialogSetFont = 0x40;

// Carries a message for the user up to compileDescription, which catches it and adds the path of
// the description.
struct CompileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Bytes = std::vector<std::uint8_t>;

// Low byte first, whatever the machine: 0x1234 becomes 34 12.
void put16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The low half goes first, which keeps the whole value little-endian.
void put32(Bytes& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Text ends with a zero unit and has no length, so an empty text is one zero word.
void putText(Bytes& out, const std::u16string& text)
{
    for (char16_t c : text)
        put16(out, c);
    put16(out, 0);
}

// Rounds the size up to a multiple of 4 and fills with zeros: 10 becomes 12, and 12 stays 12. The
// boundary is counted from the start of the resource.
void align4(Bytes& out) { out.resize((out.size() + 3) & ~std::size_t(3)); }

std::u16string widen(const std::string& utf8)
{
    // The first call has no buffer and just measures. The second may write one unit more than the
    // length, because the terminator falls on the string's own.
    std::u16string text(kyString::utf8ToWide(utf8.c_str(), -1, nullptr, 0, false, nullptr), u'\0');
    if (!text.empty())
        kyString::utf8ToWide(utf8.c_str(), -1, &text[0], static_cast<unsigned>(text.size()) + 1, false, nullptr);
    return text;
}

// The type is checked first because the children of an element also include text and comments.
bool isName(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Tells a missing attribute from an empty one, which attribute() without a fallback cannot do.
bool hasAttribute(const xmlNode* node, const char* name)
{
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

std::string attribute(const xmlNode* node, const char* name, const char* fallback = "")
{
    // The value is a copy that belongs to the caller, so it is moved into a string and released
    // with libxml's own function.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return fallback;
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string location(const xmlNode* node) { return "line " + std::to_string(xmlGetLineNo(node)); }

// Both limits are included. A missing attribute takes the fallback text, which is parsed and
// checked like any other, or throws when there is none; an attribute that is present but empty is
// an error even with a fallback.
long number(const xmlNode* node, const char* name, long low, long high, const char* fallback = nullptr)
{
    if (!hasAttribute(node, name) && !fallback)
        throw CompileError(location(node) + ": missing " + name);
    const std::string text = hasAttribute(node, name) ? attribute(node, name) : fallback;
    char* end = nullptr;
    // Base 0 lets the prefix decide: 0x10 is 16. A number too large for long is clamped to its
    // limit, which the range check then refuses.
    const long value = std::strtol(text.c_str(), &end, 0);
    // The test for empty text is needed because strtol reads nothing as 0 and stops at the
    // terminator, which would look like a good number.
    if (text.empty() || *end != '\0' || value < low || value > high)
        throw CompileError(location(node) + ": " + name + " \"" + text + "\" is not a number from " +
                           std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// Just the exact word true counts; a missing attribute or another spelling is false.
bool flag(const xmlNode* node, const char* name) { return attribute(node, name) == "true"; }

// "\t" in a text stands for a tab (the separator before a menu shortcut).
std::u16string itemText(const std::string& utf8)
{
    const std::u16string wide = widen(utf8);
    std::u16string text;
    text.reserve(wide.size());
    for (std::size_t at = 0; at < wide.size(); ++at) {
        // A backslash at the very end, or before another letter, is kept as it is.
        if (wide[at] == u'\\' && at + 1 < wide.size() && wide[at + 1] == u't') {
            text += u'\t';
            ++at;
        } else {
            text += wide[at];
        }
    }
    return text;
}

std::u16string nodeText(const xmlNode* node)
{
    // Also a copy to be freed. It joins the text of everything inside the element.
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return itemText(text);
}

// A name made of digits is a number, anything else a text.
ResourceName resourceName(const xmlNode* node, const char* attributeName)
{
    const std::string text = attribute(node, attributeName);
    ResourceName name;
    // An empty text has no character other than digits either, so it is excluded here and reported
    // further down.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        // The number has to fit the 16-bit id, and 0 is refused.
        name.id = static_cast<std::uint16_t>(number(node, attributeName, 1, 0xFFFF));
        return name;
    }
    if (text.empty())
        throw CompileError(location(node) + ": empty " + attributeName);
    name.text = widen(text);
    return name;
}

// Combines the words, separated by white space, with the initial bits. A missing attribute gives
// no words and returns the initial value unchanged.
std::uint32_t styles(const xmlNode* node, const char* attributeName, std::uint32_t initial)
{
    std::istringstream words(attribute(node, attributeName));
    std::uint32_t result = initial;
    for (std::string word; words >> word;) {
        std::uint32_t value = 0;
        if (!styleValue(word, value))
            throw CompileError(location(node) + ": unknown style " + word);
        result |= value;
    }
    return result;
}

// One object serves one description: the check for duplicates and the string blocks span all its
// elements, and its resources share one language.
class Compiler {
public:
    // The folder is put directly in front of file names, so it must be empty or end in a slash.
    Compiler(std::string folder, std::uint16_t language) : m_folder(std::move(folder)), m_language(language) {}

    // A node with another name, such as the white space between elements, is passed over without
    // an error.
    void element(const xmlNode* node)
    {
        if (isName(node, "strings"))
            strings(node);
        else if (isName(node, "menu"))
            add(kMenuType, resourceName(node, "name"), menu(node));
        else if (isName(node, "accelerators"))
            add(kAcceleratorType, resourceName(node, "name"), accelerators(node));
        else if (isName(node, "dialog"))
            add(kDialogType, resourceName(node, "name"), dialog(node));
        else if (isName(node, "data")) {
            ResourceName type;
            // The type of a data element is kept as text even if it is made of digits.
            type.text = widen(attribute(node, "type", "DATA"));
            add(type, resourceName(node, "name"), file(node));
        } else if (isName(node, "cursor"))
            add(kCursorType, resourceName(node, "name"), file(node));
        else if (isName(node, "icon"))
            add(kIconType, resourceName(node, "name"), file(node));
    }

    void finish()
    {
        // A block is written with all sixteen entries. An unused one becomes a zero count, because
        // a string is found by stepping over those before it.
        for (const auto& block : m_stringBlocks) {
            Bytes bytes;
            for (const std::u16string& text : block.second) {
                put16(bytes, static_cast<std::uint16_t>(text.size()));
                for (char16_t c : text)
                    put16(bytes, c);
            }
            ResourceName name;
            // The block number serves as the resource's name.
            name.id = block.first;
            add(kStringType, name, std::move(bytes));
        }
    }

    std::vector<PackedResource> resources;
    // Paths as they were opened, with the folder already in front.
    std::vector<std::string> filesRead;

private:
    void add(std::uint16_t typeId, ResourceName name, Bytes bytes)
    {
        ResourceName type;
        type.id = typeId;
        add(std::move(type), std::move(name), std::move(bytes));
    }

    void add(ResourceName type, ResourceName name, Bytes bytes)
    {
        // Type and name together must be unique. The language needs no comparison, as it is the
        // same for the whole description.
        for (const PackedResource& r : resources)
            if (r.type.id == type.id && r.type.text == type.text && r.name.id == name.id && r.name.text == name.text)
                throw CompileError("resource defined twice");
        resources.push_back({std::move(type), std::move(name), m_language, std::move(bytes)});
    }

    // Strings travel in blocks of sixteen counted texts; block n + 1 holds
    // the ids 16 n to 16 n + 15.
    void strings(const xmlNode* node)
    {
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (!isName(child, "string"))
                continue;
            const long id = number(child, "id", 0, 0xFFFF);
            // Id 15 goes to block 1, slot 15, and id 16 to block 2, slot 0. A block is created on
            // first use, so several strings elements can fill the same one.
            auto& block = m_stringBlocks[static_cast<std::uint16_t>(id / 16 + 1)];
            std::u16string& slot = block[static_cast<std::size_t>(id % 16)];
            // An empty slot means not yet defined. That works because empty texts are refused just
            // below.
            if (!slot.empty())
                throw CompileError(location(child) + ": string " + std::to_string(id) + " defined twice");
            slot = nodeText(child);
            // The upper limit is what the 16-bit count in front of the text can hold.
            if (slot.empty() || slot.size() > 0xFFFF)
                throw CompileError(location(child) + ": a string needs 1 to 65535 units");
        }
    }

    static void menuItems(const xmlNode* node, Bytes& out)
    {
        // The items are collected first so that the last one is known when its flags are written.
        std::vector<const xmlNode*> items;
        for (const xmlNode* child = node->children; child; child = child->next)
            if (isName(child, "item") || isName(child, "popup") || isName(child, "separator"))
                items.push_back(child);
        if (items.empty())
            throw CompileError(location(node) + ": an empty menu");
        for (std::size_t i = 0; i < items.size(); ++i) {
            const xmlNode* item = items[i];
            // In a level of three items the first two start from 0 and the third from 0x80.
            std::uint16_t flags = i + 1 == items.size() ? kMenuEnd : 0;
            if (flag(item, "disabled"))
                flags |= kMenuGrayed;
            if (flag(item, "checked"))
                flags |= kMenuChecked;
            if (isName(item, "popup")) {
                // A pop-up has no id: its text follows the flags directly, then its items. They
                // carry their own end mark, so after them the outer level goes on.
                put16(out, flags | kMenuPopup);
                putText(out, itemText(attribute(item, "text")));
                menuItems(item, out);
            } else if (isName(item, "separator")) {
                put16(out, flags);
                // A separator is stored as an item with id 0 and an empty text, which makes these
                // two zero words.
                put16(out, 0);
                put16(out, 0);
            } else {
                put16(out, flags);
                // Starts at 1, since a separator is what writes 0.
                put16(out, static_cast<std::uint16_t>(number(item, "id", 1, 0xFFFF)));
                putText(out, itemText(attribute(item, "text")));
            }
        }
    }

    static Bytes menu(const xmlNode* node)
    {
        Bytes out;
        put16(out, 0);  // template version
        put16(out, 0);  // header size
        menuItems(node, out);
        return out;
    }

    static Bytes accelerators(const xmlNode* node)
    {
        Bytes out;
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (!isName(child, "accelerator"))
                continue;
            std::uint16_t flags = 0;
            std::uint16_t key = 0;
            if (hasAttribute(child, "char")) {
                const std::u16string text = widen(attribute(child, "char"));
                // Counted in UTF-16 units, so a character that needs a surrogate pair is refused
                // too.
                if (text.size() != 1)
                    throw CompileError(location(child) + ": char needs exactly one character");
                key = text[0];
            } else {
                // This bit makes the key a virtual key code. Without it, as in the branch above,
                // the key is a character.
                flags = kAccelVirtual;
                key = static_cast<std::uint16_t>(number(child, "vk", 1, 0xFE));
            }
            if (flag(child, "shift"))
                flags |= kAccelShift;
            if (flag(child, "ctrl"))
                flags |= kAccelControl;
            if (flag(child, "alt"))
                flags |= kAccelAlt;
            put16(out, flags);
            put16(out, key);
            put16(out, static_cast<std::uint16_t>(number(child, "command", 0, 0xFFFF)));
            // Padding that brings an entry to eight bytes.
            put16(out, 0);
        }
        if (out.empty())
            throw CompileError(location(node) + ": an empty accelerator table");
        // Eight bytes back from the end is the low byte of the last entry's flags: with two
        // entries the size is 16 and the index 8. The check for an empty table above keeps the
        // subtraction from going below zero.
        out[out.size() - 8] |= kAccelLast;
        return out;
    }

    static void rectangle(const xmlNode* node, Bytes& out)
    {
        // Signed values are stored in two's complement, so -1 is written as 0xFFFF.
        for (const char* name : {"x", "y", "width", "height"})
            put16(out, static_cast<std::uint16_t>(number(node, name, -32768, 32767)));
    }

    // Controls of the standard classes are written by class number, like the
    // templates our dialog manager reads.
    static void controlClass(const std::string& name, Bytes& out)
    {
        static const std::map<std::string, std::uint16_t> atoms = {{"BUTTON", 0x80},    {"EDIT", 0x81},
                                                                   {"STATIC", 0x82},    {"LISTBOX", 0x83},
                                                                   {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
        const auto atom = atoms.find(name);
        if (atom != atoms.end()) {
            // 0xFFFF announces a class number in place of a text. The lookup is exact, so a name
            // in another case is written out as text.
            put16(out, 0xFFFF);
            put16(out, atom->second);
        } else
            putText(out, widen(name));
    }

    static Bytes dialog(const xmlNode* node)
    {
        // Collected up front because their count stands in the header, before the first control.
        std::vector<const xmlNode*> controls;
        for (const xmlNode* child = node->children; child; child = child->next)
            if (isName(child, "control"))
                controls.push_back(child);
        const bool hasFont = hasAttribute(node, "font");
        Bytes out;
        // A font attribute sets the bit here and adds the size and name after the caption. The two
        // go together, or a reader would take the font for a control or the reverse.
        put32(out, styles(node, "style", hasFont ? kDialogSetFont : 0));
        put32(out, styles(node, "exstyle", 0));
        put16(out, static_cast<std::uint16_t>(controls.size()));
        rectangle(node, out);
        put16(out, 0);  // no menu
        put16(out, 0);  // the dialog class
        putText(out, itemText(attribute(node, "caption")));
        if (hasFont) {
            put16(out, static_cast<std::uint16_t>(number(node, "size", 1, 72, "8")));
            putText(out, widen(attribute(node, "font")));
        }
        for (const xmlNode* control : controls) {
            // A control starts on a 4-byte boundary, and the texts before it can end off one.
            align4(out);
            put32(out, styles(control, "style", 0));
            put32(out, styles(control, "exstyle", 0));
            rectangle(control, out);
            // Without an id a control gets -1, stored as 0xFFFF, the same bits as 65535.
            put16(out, static_cast<std::uint16_t>(number(control, "id", -1, 0xFFFF, "-1")));
            controlClass(attribute(control, "class"), out);
            putText(out, itemText(attribute(control, "text")));
            put16(out, 0);  // no creation data
        }
        return out;
    }

    Bytes file(const xmlNode* node)
    {
        std::string path = attribute(node, "file");
        // A relative path is taken from the folder of the description, not from the working
        // directory.
        if (path.empty() || path[0] != '/')
            path = m_folder + path;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw CompileError(location(node) + ": cannot read " + path);
        // Recorded once the file has opened, so a path that failed is not listed.
        filesRead.push_back(path);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_folder;
    std::uint16_t m_language;
    // Keyed by block number. The map is sorted, so finish writes the blocks in ascending order.
    std::map<std::uint16_t, std::u16string[16]> m_stringBlocks;
};

// Lets unique_ptr release the document on every way out, including a thrown error.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct SchemaFree {
    void operator()(xmlRelaxNG* schema) const { xmlRelaxNGFree(schema); }
};

// Returns an empty text when the document follows the schema, otherwise the reason.
std::string validate(xmlDoc* doc, const std::string& schemaPath)
{
    xmlRelaxNGParserCtxt* parser = xmlRelaxNGNewParserCtxt(schemaPath.c_str());
    std::unique_ptr<xmlRelaxNG, SchemaFree> schema(parser ? xmlRelaxNGParse(parser) : nullptr);
    // The parsed schema does not need the parser context any more, so the context can go before
    // the result is checked.
    xmlRelaxNGFreeParserCtxt(parser);
    if (!schema)
        return "cannot read the schema " + schemaPath;
    xmlRelaxNGValidCtxt* context = xmlRelaxNGNewValidCtxt(schema.get());
    const int result = xmlRelaxNGValidateDoc(context, doc);
    xmlRelaxNGFreeValidCtxt(context);
    // Zero means valid. A positive result for an invalid document and a negative one for an
    // internal error give the same message.
    return result == 0 ? "" : "does not follow the schema";
}

}  // namespace

CompiledDescription compileDescription(const std::string& descriptionPath, const std::string& schemaPath)
{
    CompiledDescription result;
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadFile(descriptionPath.c_str(), nullptr, XML_PARSE_NONET));
    if (!doc) {
        result.error = descriptionPath + ": not well-formed XML";
        return result;
    }
    result.error = validate(doc.get(), schemaPath);
    if (!result.error.empty()) {
        result.error = descriptionPath + ": " + result.error;
        return result;
    }
    const std::size_t slash = descriptionPath.rfind('/');
    // Keeps the slash: "res/app.xml" gives "res/", and a bare file name gives an empty folder.
    const std::string folder = slash == std::string::npos ? "" : descriptionPath.substr(0, slash + 1);
    try {
        const xmlNode* root = xmlDocGetRootElement(doc.get());
        // Inside the try block because a bad language number throws as well. Without the attribute
        // the language is 0.
        Compiler compiler(folder, static_cast<std::uint16_t>(number(root, "language", 0, 0xFFFF, "0")));
        for (const xmlNode* node = root->children; node; node = node->next)
            compiler.element(node);
        compiler.finish();
        // Reached after everything has succeeded, so an error leaves both lists in the result
        // empty.
        result.resources = std::move(compiler.resources);
        result.filesRead = std::move(compiler.filesRead);
    } catch (const CompileError& error) {
        result.error = descriptionPath + ": " + error.what();
    }
    return result;
}

}  // namespace w32
