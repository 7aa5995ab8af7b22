/*
 * Builds the text of XDG desktop entries and shared-mime-info packages as strings, asks whether a
 * MIME type is already described on disk, and runs helper programs. The text builders write no
 * files, so placing their result is the caller's task. Each format has its own escaping helper,
 * and an Exec line passes through two of them in a fixed order.
 */
#include "platform/msi/msi_desktop.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace msi {

namespace {

// Desktop entry values escape backslashes and line breaks.
std::string entryValue(const std::string& text)
{
    // A real line break would end the key early and start a new one, so "a", line break, "b"
    // becomes a\nb on one line.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// One argument of Exec: as it is when plain (tools such as xdg-mime look the
// program up by its first word), else quoted with the reserved characters
// escaped.
std::string execArgument(const std::string& text)
{
    // An empty text also counts as plain and comes back without quotes.
    if (text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._+-") ==
        std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string xmlText(const std::string& text)
{
    // Each character is replaced once, so an ampersand produced here is not escaped again. Single
    // quotes can stay because the attributes in mimePackage use double quotes.
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string desktopEntry(const std::string& name, const std::string& comment, const std::string& program,
                         const std::string& arguments, const std::vector<std::string>& mimeTypes)
{
    std::string entry = "[Desktop Entry]\nType=Application\nName=" + entryValue(name) + "\n";
    if (!comment.empty())
        entry += "Comment=" + entryValue(comment) + "\n";
    // Quoting comes first and entryValue last: the program /opt/a$b becomes "/opt/a\$b" and then
    // "/opt/a\\$b" in the file. A reader undoes the two layers in reverse.
    std::string exec = execArgument(program);
    if (!arguments.empty())
        exec += " " + arguments;
    // Files to open are handed over as arguments.
    entry += "Exec=" + entryValue(exec) + (mimeTypes.empty() ? "" : " %F") + "\n";
    entry += "Terminal=false\nCategories=Graphics;\n";
    if (!mimeTypes.empty()) {
        entry += "MimeType=";
        for (const std::string& type : mimeTypes)
            entry += type + ";";
        entry += "\n";
    }
    return entry;
}

bool mimeTypeKnown(const std::string& type, const std::string& dataHome)
{
    // The type image/tiff is looked up as mime/image/tiff.xml below each data folder.
    const std::string file = "/mime/" + type + ".xml";
    for (const std::string& root : {dataHome, std::string("/usr/local/share"), std::string("/usr/share")})
        if (exists(root + file))
            return true;
    return false;
}

std::string mimePackage(const std::vector<FileTypeRegistration>& types)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const FileTypeRegistration& type : types) {
        xml += "  <mime-type type=\"" + xmlText(type.contentType) + "\">\n";
        xml += "    <glob pattern=\"*" + xmlText(type.extension) + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    return xml + "</mime-info>\n";
}

int runTool(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the spawn; the list must end in a null
    // pointer.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait, which is then repeated so that the child is still
    // collected. A child killed by a signal gives -1.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A program the shell could not find ends with 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace msi
