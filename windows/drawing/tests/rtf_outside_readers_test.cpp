// Outside RTF programs on our RTF, and our reader on theirs.
#include "platform/os/launcher.h"
#include "text_obj_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

// Exchanges RTF with other programs through scratch files and compares the text and the bold and
// italic runs. One test writes our converter's RTF and has unrtf turn it into text and HTML; the
// other has pandoc make RTF from Markdown and reads that with our converter. A test is skipped
// when its program is not found on PATH, and it removes the scratch files it made.
bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The last folder has no colon after it, so its end is the string's length. Start then becomes
    // length + 1, which ends the loop.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        if (::access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::string scratchFile(const std::string& name, const std::string& contents)
{
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test processes running at the same time apart. Within one process the
    // same name overwrites the earlier file.
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/" + std::to_string(::getpid()) + "-" + name;
    // The unnamed stream is closed at the end of this statement, so the contents are written out
    // before another program opens the path.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::string run(const std::vector<std::string>& argv)
{
    std::string output;
    // A failed run is recorded but does not stop the test, and the output is still returned. argv
    // must not be empty.
    EXPECT_TRUE(w32::launcher::runProgram(argv, &output)) << argv[0] << "\n" << output;
    return output;
}

// The word stands inside <tag> … </tag>, and the other text outside it.
bool markedUp(const std::string& html, const std::string& word, const std::string& tag, const std::string& other)
{
    const size_t at = html.find(word), otherAt = html.find(other);
    if (at == std::string::npos || otherAt == std::string::npos)
        return false;
    // Takes the nearest opening tag before the word and the first closing tag after it. In
    // "<b>Strong</b> and " the tags are at 0 and 9 and " and " is at 13, outside; in "<b>Strong
    // and </b>" it is at 9, before the close at 14, and the answer is false.
    const size_t open = html.rfind("<" + tag + ">", at), close = html.find("</" + tag + ">", at);
    return open != std::string::npos && close != std::string::npos && !(open < otherAt && otherAt < close);
}

TEST(RtfOutsideReaders, UnrtfReadsOurTextAndEffects)
{
    if (!onPath("unrtf"))
        GTEST_SKIP() << "unrtf is not installed";
    TextRunStyle bold = plainStyle(), italic = plainStyle();
    bold.styleFlags[kRunBold] = 1;
    italic.styleFlags[kRunItalic] = 1;
    TextObjPtr textObj =
        makeTextObj({{"Plain {x} \\ ", plainStyle()}, {"Strong", bold}, {" and ", plainStyle()}, {"Slanted", italic}});
    const std::string path = scratchFile("ours.rtf", utf8Of(RtfTextConverter().textObjToRtf(*textObj)));
    const std::string text = run({"unrtf", "--text", path});
    // Braces and the backslash are RTF's own syntax, so they come back as text only if they were
    // escaped when written.
    EXPECT_NE(text.find("Plain {x} \\ Strong and Slanted"), std::string::npos) << text;
    const std::string html = run({"unrtf", "--html", path});
    EXPECT_TRUE(markedUp(html, "Strong", "b", " and ")) << html;
    EXPECT_TRUE(markedUp(html, "Slanted", "i", "Strong")) << html;
    ::unlink(path.c_str());
}

TEST(RtfOutsideReaders, PandocRtfReadsToItsRuns)
{
    if (!onPath("pandoc"))
        GTEST_SKIP() << "pandoc is not installed";
    struct Case {
        const char* markdown;
        std::vector<std::pair<std::string, int>> runs;  // text, flags: 1 bold, 2 italic
    } cases[] = {
        {"Some **bold** and *italic* text.\n", {{"Some ", 0}, {"bold", 1}, {" and ", 0}, {"italic", 2}, {" text.", 0}}},
        {"***both*** end\n", {{"both", 3}, {" end", 0}}},
        {"\xe6\x97\xa5\xe6\x9c\xac, caf\xc3\xa9\n", {{"\xe6\x97\xa5\xe6\x9c\xac, caf\xc3\xa9", 0}}},
    };
    for (const Case& c : cases) {
        const std::string source = scratchFile("in.md", c.markdown);
        // With -s pandoc writes a complete document with its header instead of a fragment.
        const std::string rtf = run({"pandoc", "-s", "-f", "markdown", "-t", "rtf", source});
        ::unlink(source.c_str());
        // A fresh converter for each case, so the parse result below belongs to this input.
        RtfTextConverter converter;
        TextObjPtr textObj = adopt(converter.rtfToTextObj(rtf));
        EXPECT_EQ(converter.lastParseResult(), 0) << rtf;
        std::vector<std::pair<std::string, int>> read;
        for (const TestRun& r : runsOf(*textObj)) {
            std::string text = r.text;
            // A paragraph ends with its mark.
            while (!text.empty() && text.back() == '\n')
                text.pop_back();
            // The flags add up to the numbers in the table: bold and italic together are 3.
            const int flags = (runBold(r.style) ? 1 : 0) | (runItalic(r.style) ? 2 : 0);
            // Unicode escapes make runs of their own; neighbours alike are one run here.
            if (!read.empty() && read.back().second == flags)
                read.back().first += text;
            else if (!text.empty())
                read.push_back({text, flags});
        }
        EXPECT_EQ(read, c.runs) << rtf;
    }
}

}  // namespace
