/*
 * Checks the trace writers through the exact bytes they produce, in a scratch trace file or on
 * captured standard streams. The tests cover the choice of target, block layout and indentation,
 * and the handling of long or unusable formats. TraceFile supplies an enabled writer, and its
 * text() can read the file in the middle of a test because the writer closes it after each piece
 * of text.
 */
#include "foundation/log/debug_output.h"

#include "foundation/files/file.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <string>

using kyDebugTools::kyDebugOutput;
using kyString::IString;

namespace {

const std::string spaces30(30, ' ');

// An enabled writer on a trace file in a scratch folder.
struct TraceFile {
    // The order of these members matters: path is built from dir, and out from path. Destruction
    // runs the other way, so the writer goes before its folder.
    ScratchDir dir;
    std::string path = dir / "trace.dbg";
    kyDebugOutput out{IString(u"test"), u8(path)};
    TraceFile() { out.setEnabled(true); }
    std::string text() const { return readText(path); }
};

}  // namespace

TEST(DebugOutputTarget, NamesChooseTheStreamOrAFile)
{
    struct Case {
        const char* target;
        kyOS::File* expected;
    };
    const Case cases[] = {
        {"", kyDebugOutput::standardOutput()},
        {"stdout", kyDebugOutput::standardOutput()},
        {"stderr", kyDebugOutput::standardError()},
    };
    for (const Case& c : cases) {
        kyDebugOutput out("trace", c.target);
        EXPECT_EQ(out.target(), c.expected) << c.target;
        EXPECT_FALSE(out.isEnabled());
        EXPECT_EQ(out.depth(), 0u);
    }
    EXPECT_NE(kyDebugOutput::standardOutput(), kyDebugOutput::standardError());

    ScratchDir dir;
    kyDebugOutput file("trace", (dir / "Stdout").c_str());  // the names are exact, not paths
    ASSERT_NE(file.target(), nullptr);
    EXPECT_NE(file.target(), kyDebugOutput::standardOutput());
    EXPECT_NE(file.target(), kyDebugOutput::standardError());
}

TEST(DebugOutputTarget, StandardStreamsReceiveTheirOwnWriters)
{
    kyDebugOutput toOut("out", "");
    kyDebugOutput toErr("err", "stderr");
    toOut.setEnabled(true);
    toErr.setEnabled(true);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    toOut.print("to %s\n", "stdout");
    toErr.print("to %s\n", "stderr");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "to stdout\n");
    EXPECT_EQ(err, "to stderr\n");
}

// The constructor alone removes the old file. The disabled writer must then neither create a new
// one nor count the block it was asked to begin.
TEST(DebugOutputTarget, AnOldTraceFileIsRemovedEvenWhileDisabled)
{
    ScratchDir dir;
    const std::string path = dir / "ActionTrace.dbg";
    writeText(path, "old trace\n");
    {
        kyDebugOutput out("actions", path.c_str());
        EXPECT_FALSE(pathPresent(path));
        out.print("never written\n");
        out.beginBlock(IString(u"nor this"));
        EXPECT_EQ(out.depth(), 0u);
    }
    EXPECT_FALSE(pathPresent(path));
}

TEST(DebugOutputTarget, TraceFileIsAppendedToTextByText)
{
    TraceFile t;
    t.out.printRaw("one ");
    t.out.printRaw("two\n");
    EXPECT_EQ(t.text(), "one two\n");
}

TEST(DebugOutputTarget, UnwritableTraceFileIsIgnored)
{
    ScratchDir dir;
    // The parent folders do not exist, so opening the file fails for each text.
    kyDebugOutput out(IString(u"t"), u8(dir / "missing/folder/trace.dbg"));
    out.setEnabled(true);
    out.beginBlockF("title");
    out.print("line\n");
    out.endBlock();
    // Depth follows the calls and not the success of the output, so the pair still balances.
    EXPECT_EQ(out.depth(), 0u);
    EXPECT_FALSE(pathPresent(dir / "missing"));
}

TEST(DebugOutputBlocks, BlockAroundOneLine)
{
    TraceFile t;
    t.out.beginBlock(IString(u"A"));
    EXPECT_EQ(t.out.depth(), 1u);
    t.out.print("x\n");
    t.out.endBlock();
    EXPECT_EQ(t.out.depth(), 0u);
    EXPECT_EQ(t.text(), "A\n{\n   x\n}\n");
}

TEST(DebugOutputBlocks, NestedBlocksIndentThreeSpacesPerLevel)
{
    TraceFile t;
    t.out.beginBlockF("User %s", "Preferences");
    t.out.beginBlock(IString(u"inner"));
    t.out.print("%S (%S) = %S\n", u"brushSize", u"int", u"12");
    t.out.printIndentedText(IString(u"indented\n"));
    // printText adds no indentation even at depth 2, where the neighbouring lines get six spaces.
    t.out.printText(IString(u"plain\n"));
    t.out.endBlock();
    t.out.endBlock();
    EXPECT_EQ(t.text(),
              "User Preferences\n"
              "{\n"
              "   inner\n"
              "   {\n"
              "      brushSize (int) = 12\n"
              "      indented\n"
              "plain\n"
              "   }\n"
              "}\n");
}

TEST(DebugOutputBlocks, IndentationAtEveryDepth)
{
    // Up to ten levels the indentation is spaces; past them a mark of the
    // levels beyond ten, then the widest indentation.
    auto indent = [](unsigned depth) {
        // Depth 4 gives 12 spaces; depth 13 gives "-3->" and 30 spaces.
        return depth <= 10 ? std::string(3 * depth, ' ') : "-" + std::to_string(depth - 10) + "->" + spaces30;
    };
    TraceFile t;
    std::string expected;
    // Opens 14 blocks, at depths 0 to 13, so the mark is seen on printed lines, titles and braces
    // alike.
    for (unsigned depth = 0; depth <= 13; ++depth) {
        ASSERT_EQ(t.out.depth(), depth);
        t.out.print("%u\n", depth);
        t.out.beginBlock(IString(u"b"));
        expected += indent(depth) + std::to_string(depth) + "\n" + indent(depth) + "b\n" + indent(depth) + "{\n";
    }
    // The decrement in the condition makes the body run with 13 down to 0, matching endBlock,
    // which lowers the depth before it writes the brace.
    for (unsigned depth = 14; depth-- > 0;) {
        t.out.endBlock();
        expected += indent(depth) + "}\n";
    }
    EXPECT_EQ(t.text(), expected);
}

TEST(DebugOutputBlocks, DepthTwelveMarksTwoExtraLevels)
{
    TraceFile t;
    for (int i = 0; i < 12; ++i)
        t.out.beginBlock(IString());
    // Remembers the length so far, so that only the line printed at depth 12 is compared.
    const std::string before = t.text();
    t.out.print("deep\n");
    EXPECT_EQ(t.text().substr(before.size()), "-2->" + spaces30 + "deep\n");
}

TEST(DebugOutputBlocks, EndingAtTheTopStaysThere)
{
    TraceFile t;
    t.out.beginBlock(IString(u"A"));
    t.out.endBlock();
    // The extra end still prints its brace; only the depth stays at 0.
    t.out.endBlock();  // unpaired
    EXPECT_EQ(t.out.depth(), 0u);
    t.out.print("x\n");
    EXPECT_EQ(t.text(), "A\n{\n}\n}\nx\n");
}

TEST(DebugOutputBlocks, ScopeClosesTheBlockOnEveryExit)
{
    TraceFile t;
    kyDebugOutput* holder = &t.out;
    auto traced = [&](bool early) {
        kyDebugTools::beginTraceBlock(&holder, "call %d", early ? 1 : 2);
        // Declared right after the block opens, so the early return closes it too: "call 1" gets
        // its "}" without the "work" line.
        kyDebugTools::TraceBlockScope scope(&holder);
        if (early)
            return;
        t.out.print("work\n");
    };
    traced(true);
    traced(false);
    EXPECT_EQ(t.out.depth(), 0u);
    EXPECT_EQ(t.text(), "call 1\n{\n}\ncall 2\n{\n   work\n}\n");

    // A holder that points to null must be harmless at both ends, in the call and in the scope's
    // destructor.
    kyDebugOutput* none = nullptr;
    kyDebugTools::beginTraceBlock(&none, "ignored");
    kyDebugTools::TraceBlockScope scope(&none);
}

// The limit is 255 characters for each formatted text, and the indentation does not count towards
// it. In the second text the leading newline uses one place, so 254 x remain and the closing "|"
// is lost. With no newline at its end, the indentation of the following title continues on the
// same line.
TEST(DebugOutputFormatting, LongTextIsCutToTheBuffer)
{
    TraceFile t;
    const std::string longText(1000, 'x');
    t.out.beginBlock(IString());
    t.out.print("%s", longText.c_str());
    t.out.printRaw("\n%s|", longText.c_str());
    t.out.beginBlockF("%s", longText.c_str());
    EXPECT_EQ(t.text(), "\n{\n   " + longText.substr(0, 255) + "\n" + longText.substr(0, 254) + "   " +
                            longText.substr(0, 255) + "\n   {\n");
}

TEST(DebugOutputFormatting, UnusableFormatWritesNothingButBlocksStillPair)
{
    TraceFile t;
    // Not even the indentation appears, since formatting fails before it would be written.
    t.out.print("%n");
    t.out.printRaw(nullptr);
    // The unusable title becomes an empty line, and the braces still come as a pair.
    t.out.beginBlockF("%n");
    t.out.endBlock();
    EXPECT_EQ(t.text(), "\n{\n}\n");
}
