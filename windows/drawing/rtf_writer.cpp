/*
 * Builds the RTF text in one string: a fixed header, the font table, the colour table, then the
 * runs. The first run states its full formatting, and later runs state what differs from the run
 * before. Bytes above 127 and Unicode units are written as ASCII escapes. The output fits the
 * reader's rules for delimiters, fallback characters and line breaks, so a change here has to be
 * checked against parseControlWord().
 */
#include "windows/drawing/rtf_writer.h"

#include <cstdio>

namespace {

void appendf(std::string& out, const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

// A byte above 127 as \'XX, so that the text stays ASCII.
void appendHexByte(std::string& out, int byte)
{
    static const char kDigits[] = "0123456789ABCDEF";
    out += "\\'";
    out += kDigits[(byte >> 4) & 15];
    out += kDigits[byte & 15];
}

void appendRunText(std::string& out, const StringInfo& run)
{
    if (run.unicode) {
        for (int32_t v : run.text) {
            if (v == 10)
                out += "\\par";
            else
                appendf(out, "\\u%d?", int(v & 0xFFFF));
        }
        return;
    }
    // A space ends the control word before the text, unless the text
    // starts with an escape that does so itself.
    if (!run.text.empty() && (run.text[0] & 0xFF) <= 127)
        out += ' ';
    for (int32_t v : run.text) {
        const int byte = v & 0xFF;
        if (byte > 127)
            appendHexByte(out, byte);
        else if (byte == 10)
            out += "\\par\n";
        else if (byte == '\\' || byte == '{' || byte == '}') {
            // Unescaped, these three would be read as a control word or as group marks.
            out += '\\';
            out += char(byte);
        } else
            out += char(byte);
    }
}

void appendFlag(std::string& out, bool was, bool is, const char* on, const char* off)
{
    if (was != is)
        out += is ? on : off;
}

}  // namespace

std::string writeRtf(const std::vector<RtfFontEntry>& fonts, const std::vector<RtfColorEntry>& colors,
                     const std::vector<StringInfo>& runs)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
    for (const RtfFontEntry& font : fonts) {
        char head[64];
        std::snprintf(head, sizeof head, "{\\f%d\\fnil\\fcharset%d ", font.number, font.charset);
        out += head;
        for (int32_t v : font.name) {
            const int byte = v & 0xFF;
            if (byte > 127)
                appendHexByte(out, byte);
            else
                out += char(byte);
        }
        // The ";" ends the name; on reading it is collected with the name and removed by
        // fontName().
        out += ";}";
    }
    // The lone ";" is the empty entry 0, the default colour, so the first colour in the list
    // answers to \cf1.
    out += "}\n{\\colortbl ;";
    for (const RtfColorEntry& color : colors) {
        char entry[64];
        std::snprintf(entry, sizeof entry, "\\red%d\\green%d\\blue%d;", color.red, color.green, color.blue);
        out += entry;
    }
    out += "}\n\\viewkind4\\uc1\\pard";
    const StringInfo* previous = nullptr;
    for (const StringInfo& run : runs) {
        if (!previous) {
            appendf(out, "\\cf%d", run.colorIndex);
            if (run.underline)
                out += "\\ul";
            if (run.bold)
                out += "\\b";
            if (run.italic)
                out += "\\i";
            if (run.strikeOut)
                out += "\\strike";
            appendf(out, "\\f%d", run.fontNumber);
            // Sizes go out in half points: 12 points become \fs24.
            appendf(out, "\\fs%d", run.size * 2);
        } else {
            if (run.colorIndex != previous->colorIndex)
                appendf(out, "\\cf%d", run.colorIndex);
            appendFlag(out, previous->underline, run.underline, "\\ul", "\\ulnone");
            appendFlag(out, previous->bold, run.bold, "\\b", "\\b0");
            appendFlag(out, previous->italic, run.italic, "\\i", "\\i0");
            appendFlag(out, previous->strikeOut, run.strikeOut, "\\strike", "\\strike0");
            if (run.fontNumber != previous->fontNumber)
                appendf(out, "\\f%d", run.fontNumber);
            if (run.size != previous->size)
                appendf(out, "\\fs%d", run.size * 2);
        }
        appendRunText(out, run);
        previous = &run;
    }
    // Switches off what the last run left on. Without runs there is nothing to close.
    if (previous) {
        if (previous->underline)
            out += "\\ulnone";
        if (previous->bold)
            out += "\\b0";
        if (previous->italic)
            out += "\\i0";
        if (previous->strikeOut)
            out += "\\strike0";
    }
    out += "}\n";
    return out;
}
