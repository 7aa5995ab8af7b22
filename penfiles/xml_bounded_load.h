#pragma once
// Loads outside XML text into TinyXML only when it is small and shallow
// enough: TinyXML holds the whole tree and parses nested elements by
// recursion.
#include <tinyxml.h>
#include <cstddef>
#include <string>

namespace Epos {

constexpr size_t kXmlMaxFileSize = 64u << 20;
constexpr int kXmlMaxDepth = 128;

enum class XmlLoadResult { Loaded, Unreadable, TooLarge, TooDeep, Malformed };

// Reads the file (within the size cap) and loads it as loadXmlText does.
XmlLoadResult loadXmlFile(const std::string& path, TiXmlDocument& document);

// The document holds the text's tree alone. Line breaks become "\n" as
// TinyXML's own file loading makes them; white space inside text is kept as
// it is.
XmlLoadResult loadXmlText(const std::string& text, TiXmlDocument& document);

}  // namespace Epos
