// Debug printing, the big-endian object stream, serialisation into memory
// and method replacement.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files/temp_files.h"
#include "geometry/tests/kernel/sample_class.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using Streams = KernelTest;

// Checks what the kernel writes against exact bytes, sizes and return codes, then reads it back
// and compares. The file-based tests take a path from temp_path, which leaves an empty file behind
// for the test to reopen by name and remove at its end; file_bytes returns its raw content. Tests
// that stream a SampleOb call sample::install first, because its read and write methods must be in
// the AG_GOB class record by then. The printing test swaps in hooks that append to one shared
// string and puts the previous ones back.
std::string temp_path()
{
    std::string path = std::string(kyOS::tempDirectory().path().asUTF8()) + "/agstreamXXXXXX";
    // mkstemp overwrites the six X's in place, so path itself ends up holding the real name.
    int fd = mkstemp(path.data());
    if (fd >= 0)
        close(fd);
    return path;
}

// A file that can't be opened gives an empty vector, so the caller's size or content check fails.
std::vector<unsigned char> file_bytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    // An int, not a char: the byte 0xFF, which occurs in the encoding of -2, must stay distinct
    // from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

TEST_F(Streams, NumbersAreBigEndian)
{
    std::string path = temp_path();
    FILE* f = std::fopen(path.c_str(), "wb");
    const int ints[] = {1, -2};
    const double one = 1.0;
    EXPECT_EQ(ag_write_int32s(ints, 2, f), 2);
    EXPECT_EQ(ag_write_doubles(&one, 1, f), 1);
    std::fclose(f);
    // 1 is 00 00 00 01 and -2 in two's complement is FF FF FF FE. The double 1.0 has sign 0,
    // biased exponent 0x3FF and a zero fraction, which gives 3F F0 and six zero bytes.
    std::vector<unsigned char> expected = {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(file_bytes(path), expected);

    f = std::fopen(path.c_str(), "rb");
    int back[2];
    double d;
    EXPECT_EQ(ag_read_int32s(back, 2, f), 2);
    EXPECT_EQ(ag_read_doubles(&d, 1, f), 1);
    EXPECT_EQ(ag_read_doubles(&d, 1, f), 0) << "end of the stream";
    std::fclose(f);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[1], -2);
    EXPECT_EQ(d, 1.0);
    std::remove(path.c_str());
}

TEST_F(Streams, WrittenObjectIsReadBackEqual)
{
    sample::install();
    std::string path = temp_path();
    SampleOb point = {AG_GOB_ID, 3, {0.1, -2.5e-300, 1e300}};
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_EQ(ag_write(&point, f), 0);
    std::fclose(f);
    std::vector<unsigned char> bytes = file_bytes(path);
    // Seven bytes for the class name with its NUL, four for dim and three times eight for the
    // coordinates; sample::write does not store the type field.
    ASSERT_EQ(bytes.size(), 7u + 4u + 24u);
    // The explicit length 7 keeps the NUL in the expected string, which would otherwise stop at
    // six characters.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), std::string("AG_GOB\0", 7));

    f = std::fopen(path.c_str(), "rb");
    void* back = ag_read(f);
    std::fclose(f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(&point, back), 0);
    // sample::create took this block from ag_alloc, so it has to go back before TearDown counts
    // the live blocks.
    ag_free(&back);
    std::remove(path.c_str());
}

TEST_F(Streams, PythonReaderDecodesOurBytes)
{
    sample::install();
    std::string path = temp_path();
    SampleOb point = {AG_GOB_ID, 2, {0.1, -1.0 / 3.0, 0.0}};
    AG_BOX* box = ag_box_new(2);
    ag_box_add_pt(box, point.p, box, 2);
    // 1e-310 is below the smallest normal double, about 2.2e-308, so a subnormal value goes
    // through the stream too.
    const double far[2] = {7.25, 1e-310};
    ag_box_add_pt(box, far, box, 2);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_EQ(ag_write(&point, f), 0);
    ASSERT_EQ(ag_box_write(box, 2, f), 0);
    std::fclose(f);

    std::string command = "/usr/bin/python3 " QM_GEOMETRY_TEST_DIR "/stream_reader.py " + path;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    // Drain the pipe before pclose, so the script can finish its output; the text also serves as
    // the failure message.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    ASSERT_EQ(pclose(pipe), 0) << output;

    std::istringstream lines(output);
    std::string kind, value;
    std::vector<double> doubles;
    std::vector<long> ints;
    std::string name;
    long rest = -1;
    // Each record is a pair such as "int 2"; a kind not listed below is ignored.
    while (lines >> kind >> value) {
        if (kind == "name")
            name = value;
        else if (kind == "int")
            ints.push_back(std::stol(value));
        else if (kind == "double")
            doubles.push_back(std::strtod(value.c_str(), nullptr));
        else if (kind == "rest")
            rest = std::stol(value);
    }
    EXPECT_EQ(name, "AG_GOB");
    // One 2 is the dim that sample::write puts before the coordinates, the other belongs to the
    // box.
    EXPECT_EQ(ints, (std::vector<long>{2, 2}));
    std::vector<double> expected = {point.p[0], point.p[1], box->min[0], box->min[1], box->max[0], box->max[1]};
    // Exact comparison, so the script must print enough digits for strtod to recover the same
    // double.
    EXPECT_EQ(doubles, expected);
    EXPECT_EQ(rest, 0);

    // Objects follow one another in the file, so they are read in the order they were written: the
    // point, then the box.
    f = std::fopen(path.c_str(), "rb");
    void* ob = ag_read(f);
    AG_BOX* back = ag_box_read(f);
    std::fclose(f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_box_compare(box, back, 2), 0);
    EXPECT_EQ(back->max[1], box->max[1]);
    ag_box_free(&back, 2);
    ag_box_free(&box, 2);
    ag_free(&ob);
    std::remove(path.c_str());
}

TEST_F(Streams, MemoryRoundTrip)
{
    sample::install();
    SampleOb point = {AG_GOB_ID, 3, {1.5, 2.5, -3.5}};
    AG_MEM_BLOCK* block = ag_write_mem(&point);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 7 + 4 + 24);
    // Byte 6 is the NUL after the name. Bytes 7 to 10 hold dim, high byte first, so the 3 sits in
    // byte 10.
    EXPECT_EQ(block->data[6], 0);
    EXPECT_EQ(block->data[10], 3);
    void* back = ag_read_mem(block);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(&point, back), 0);
    ag_free(&back);
    ag_mem_block_free(&block);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(ag_read_mem(nullptr), nullptr);
    // Sizes round up to a multiple of 1024, and 0 stays 0.
    EXPECT_EQ(ag_mem_round(0), 0);
    EXPECT_EQ(ag_mem_round(1), 1024);
    EXPECT_EQ(ag_mem_round(1024), 1024);
    EXPECT_EQ(ag_mem_round(1025), 2048);
}

TEST_F(Streams, TruncatedAndMalformedStreams)
{
    sample::install();
    SampleOb point = {AG_GOB_ID, 3, {1, 2, 3}};
    AG_MEM_BLOCK* block = ag_write_mem(&point);
    ASSERT_NE(block, nullptr);
    int full = block->count;
    // With 34 of 35 bytes the last double is one byte short, so sample::read fails after create
    // has already allocated the object.
    block->count = full - 1;
    EXPECT_EQ(ag_read_mem(block), nullptr) << "the half-read object is freed";
    block->count = full;
    block->data[0] = 'X';
    EXPECT_EQ(ag_read_mem(block), nullptr) << "unknown class name";
    ag_mem_block_free(&block);

    // This block borrows the vector's memory, so it must not be passed to ag_mem_block_free.
    AG_MEM_BLOCK noname;
    std::vector<unsigned char> letters(120, 'A');
    noname.count = static_cast<int>(letters.size());
    noname.data = letters.data();
    EXPECT_EQ(ag_read_mem(&noname), nullptr) << "no NUL within 99 bytes";
    EXPECT_EQ(ag_write(&point, nullptr), -1);
    AG_OB unknown = {99};
    EXPECT_EQ(ag_write_mem(&unknown), nullptr);
}

// The print hook receives only the text, so the captured output has to live in shared state.
std::string& printed()
{
    static std::string text;
    return text;
}

void capture(const char* text) { printed() += text; }

int print_fields(void*, int level)
{
    printed() += "fields at " + std::to_string(level) + "\n";
    return 0;
}

TEST_F(Streams, PrintAndMethodReplacement)
{
    ag_print_fn previous = ag_set_print_fn(capture);
    EXPECT_EQ(ag_set_print_fn(nullptr), capture) << "a null hook leaves the current one";
    AG_OB curve = {AG_POB1_ID};
    EXPECT_EQ(ag_print(&curve, 0), 0);
    EXPECT_EQ(printed(), "CLASS: AG_POB1\n");
    printed().clear();
    ag_print_method original = ag_set_print_method(AG_POB1_ID, print_fields);
    ASSERT_NE(original, nullptr);
    // A null method only queries: the ag_print below still reaches print_fields.
    EXPECT_EQ(ag_set_print_method(AG_POB1_ID, nullptr), print_fields);
    EXPECT_EQ(ag_print(&curve, 2), 0);
    // The level is handed on to the method, while the class line carries no trace of it.
    EXPECT_EQ(printed(), "CLASS: AG_POB1\nfields at 2\n");
    ag_set_print_method(AG_POB1_ID, original);
    EXPECT_EQ(ag_set_print_method(40, print_fields), nullptr);
    EXPECT_EQ(ag_print(nullptr, 1), -1);
    ag_set_print_fn(previous);
}

}  // namespace
