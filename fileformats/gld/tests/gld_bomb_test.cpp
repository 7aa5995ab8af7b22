// Hostile GLD files: a small file whose stream inflates to far more than
// the document needs, and documents without layers. Memory is counted by
// the containers' allocation hooks, which every stream buffer goes through;
// a layer's pixels are the document's own and are not counted.
#include "fileformats/gld/gld_format.h"
#include "fileformats/tiff/tests/tiff_test_support.h"
#include "foundation/containers/container_allocation.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Bytes held through the hooks: now and at the most.
struct HeldBytes {
    std::mutex lock;
    std::unordered_map<void*, std::size_t> blocks;
    std::size_t now = 0, peak = 0;

    void take(void* p, std::size_t n)
    {
        blocks[p] = n;
        now += n;
        peak = std::max(peak, now);
    }
    bool give(void* p)
    {
        const auto found = blocks.find(p);
        if (found == blocks.end())
            return false;
        now -= found->second;
        blocks.erase(found);
        return true;
    }
};
HeldBytes g_held;

void* countedAllocate(std::size_t n)
{
    void* p = std::malloc(n);
    std::lock_guard<std::mutex> guard(g_held.lock);
    if (p)
        g_held.take(p, n);
    return p;
}
void* countedReallocate(void* old, std::size_t n)
{
    std::lock_guard<std::mutex> guard(g_held.lock);
    g_held.give(old);
    void* p = std::realloc(old, n);
    if (p)
        g_held.take(p, n);
    return p;
}
bool countedRelease(void* p, std::ptrdiff_t)
{
    std::lock_guard<std::mutex> guard(g_held.lock);
    if (!g_held.give(p))
        return false;
    std::free(p);
    return true;
}

struct CountedHooks {
    CountedHooks()
    {
        g_held.peak = g_held.now;
        kyContainer::setAllocatorHooks(countedAllocate, countedReallocate, countedRelease);
    }
    ~CountedHooks() { kyContainer::setAllocatorHooks(nullptr, nullptr, nullptr); }
    std::size_t peak() const { return g_held.peak; }
};

void putShort(std::string& out, int v)
{
    out += char(v >> 8 & 0xFF);
    out += char(v & 0xFF);
}
void putInt(std::string& out, std::uint32_t v)
{
    putShort(out, int(v >> 16));
    putShort(out, int(v & 0xFFFF));
}

// A version-3 header, then `layers` empty records or one record of
// width x height zero pixels, then the flat picture.
std::string gldBody(int width, int height, int layers, bool pixels)
{
    std::string b;
    putShort(b, 3);
    putShort(b, 0);
    putInt(b, std::uint32_t(width));
    putInt(b, std::uint32_t(height));
    putShort(b, layers);
    const std::size_t flatAt = b.size();
    putInt(b, 0);
    for (int i = 0; i < layers; ++i) {
        std::string r;
        putShort(r, 1);
        r += 'L';
        r += '\0';
        for (int v : {0, 0, pixels ? width : 0, pixels ? height : 0})
            putInt(r, std::uint32_t(v));
        r += char(100);
        r += char(1);
        r += char(0);
        r += char(0);
        putInt(r, pixels ? std::uint32_t(width) * std::uint32_t(height) * 4 : 0);
        if (pixels)
            r.append(std::size_t(width) * std::size_t(height) * 4, '\0');
        putInt(r, 0);
        r += '\0';
        putShort(r, 0);
        putInt(b, std::uint32_t(r.size()));
        b += r;
    }
    const std::size_t flat = b.size();
    for (int k = 0; k < 4; ++k)
        b[flatAt + std::size_t(k)] = char(flat >> (24 - 8 * k) & 0xFF);
    b.append(std::size_t(width) * std::size_t(height) * 4, '\xFF');
    return b;
}

// The body deflated into a file, followed inside the stream by `junk`
// zero bytes that no record names.
void writeDeflated(const std::string& path, const std::string& body, std::uint64_t junk)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
    std::vector<unsigned char> out(1 << 16), zeros(1 << 20, 0);
    auto pump = [&](const unsigned char* data, std::size_t n, int flush) {
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = uInt(n);
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            std::fwrite(out.data(), 1, out.size() - z.avail_out, file);
        } while (z.avail_out == 0);
    };
    pump(reinterpret_cast<const unsigned char*>(body.data()), body.size(), Z_NO_FLUSH);
    for (; junk > 0; junk -= std::min<std::uint64_t>(junk, zeros.size()))
        pump(zeros.data(), std::size_t(std::min<std::uint64_t>(junk, zeros.size())), Z_NO_FLUSH);
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    std::fclose(file);
}

constexpr std::size_t kMB = std::size_t(1) << 20;

// A file of half a megabyte that inflates to 400 MB: the document, its size and its
// flat picture are read from the parts they need, never from the whole.
TEST(GldBomb, ASmallFileThatInflatesFarIsReadFromTheStreamAsNeeded)
{
    ScratchFolder folder;
    const std::string path = folder.file("bomb.gld");
    writeDeflated(path, gldBody(64, 64, 1, true), std::uint64_t(400) * kMB);
    CountedHooks hooks;
    const GldReadResult r = readGldDocument(path, true);
    EXPECT_TRUE(r.loaded);
    ASSERT_EQ(r.document.layers.size(), 1u);
    EXPECT_TRUE(readGldDocument(path, false).headerRead);
    ilImageRef flat = readGldFlatImage(path);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->getXsize(), 64);
    EXPECT_LE(hooks.peak(), 100 * kMB);
}

// A layer of 16 MB inflates into its own image, not into a copy of the
// stream first.
TEST(GldBomb, ALayersPixelsInflateStraightIntoItsImage)
{
    ScratchFolder folder;
    const std::string path = folder.file("big.gld");
    writeDeflated(path, gldBody(2048, 2048, 1, true), 0);
    CountedHooks hooks;
    const GldReadResult r = readGldDocument(path, true);
    EXPECT_TRUE(r.loaded);
    ASSERT_EQ(r.document.layers.size(), 1u);
    ASSERT_TRUE(r.document.layers[0].image);
    EXPECT_EQ(r.document.layers[0].image->getXsize(), 2048);
    EXPECT_LE(hooks.peak(), 1 * kMB);
}

// A header that no document fits stops the read before any record.
TEST(GldBomb, AHeaderBeyondTheLimitsIsRefusedFirst)
{
    ScratchFolder folder;
    const std::string path = folder.file("wide.gld");
    std::string header;
    putShort(header, 3);
    putShort(header, 0);
    putInt(header, 64000);
    putInt(header, 64000);
    putShort(header, 1);
    putInt(header, 18);
    writeDeflated(path, header, std::uint64_t(200) * kMB);
    CountedHooks hooks;
    const GldReadResult r = readGldDocument(path, true);
    EXPECT_TRUE(r.headerRead);
    EXPECT_FALSE(r.replacesStack);
    EXPECT_FALSE(readGldFlatImage(path));
    EXPECT_LE(hooks.peak(), 1 * kMB);
}

// The program always has a layer: a document of none (or a negative count)
// is refused, not opened as an empty stack.
TEST(GldBomb, DocumentsWithoutLayersAreRefused)
{
    ScratchFolder folder;
    for (int layers : {0, -1}) {
        const std::string path = folder.file("none" + std::to_string(layers + 1) + ".gld");
        writeDeflated(path, gldBody(16, 16, layers, false), 0);
        const GldReadResult r = readGldDocument(path, true);
        EXPECT_TRUE(r.headerRead) << layers;
        EXPECT_FALSE(r.replacesStack) << layers;
        EXPECT_FALSE(r.loaded) << layers;
    }
}

}  // namespace
