/*
 * Copies a box of rows from a row source into a paged image, one page at a time: each page is
 * locked, gets its part of the box, has the rest filled when the lock left that to the writer, and
 * is unlocked before the next. Pages wholly inside the keep tile are skipped. A page that fails
 * does not stop the others, and the first failure is what the call returns.
 */
#include "paintcore/memory/smart/page_locked_rows.h"

#include "paintcore/memory/smart/page_words.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page.h"

#include <cstring>

namespace paintcore {

int WriteRowsThroughPageLocks(ilSmartImage* image, const ilTile& requested, const ilTile& keep,
                              const BoxRowSource& rowAt)
{
    if (!image)
        return ilNoSource;
    const ilTile box = clipTileToPlane(ilTile(requested.x, requested.y, 0, requested.nx, requested.ny, 1));
    if (box.empty())
        return 0;
    const ilTile kept(keep.x, keep.y, 0, keep.nx, keep.ny, 1);
    const int channels = image->getCsize();
    const size_t pageRowBytes = size_t(kSmartPageSide) * size_t(channels);
    int result = 0;
    // Summed in 64 bits, so a box that ends near the top of the int range does not overflow.
    const int64_t right = int64_t(box.x) + box.nx, bottom = int64_t(box.y) + box.ny;
    for (int py = alignToPage(box.y); py < bottom; py += kSmartPageSide) {
        for (int px = alignToPage(box.x); px < right; px += kSmartPageSide) {
            const ilTile page(px, py, 0, kSmartPageSide, kSmartPageSide, 1);
            if (!kept.empty() && kept.contains(page))
                continue;
            ilPageRequest request;
            request.x = px;
            request.y = py;
            // The box's part of the page is written below, row by row.
            ilSmartImage::PageSurround around;
            const int status = image->lockPageToWrite(request, box, &around);
            auto* pixels = request.page ? static_cast<uint8_t*>(request.page->getData()) : nullptr;
            if (status != 0 || !pixels) {
                if (result == 0)
                    result = status != 0 ? status : ilNoMemory;
                // A page the request came back with is unlocked even when the status is bad or its
                // pixels are null, so no lock stays behind on this path.
                if (request.page)
                    image->unlockPages(&request, 1);
                continue;
            }
            const ilTile part = ilTile::intersect(box, page);
            const size_t bytes = size_t(part.nx) * size_t(channels);
            // Source rows start at the requested x, not at the clipped box: with requested.x 100,
            // part.x 128 and 4 channels, copying starts at byte 112 of the row.
            const size_t fromColumn = size_t(part.x - requested.x) * size_t(channels);
            const size_t leftBytes = size_t(part.x - px) * size_t(channels);
            const size_t rightBytes = pageRowBytes - leftBytes - bytes;
            // The page's value where the box does not reach, when the lock
            // left that to this writer.
            auto surround = [&](uint8_t* at, size_t n) {
                if (!around.unfilled || n == 0)
                    return;
                if (channels == 4)
                    WordFill(reinterpret_cast<uint32_t*>(at), around.value, int(n / 4));
                else
                    std::memset(at, int(around.value), n);
            };
            auto besideRow = [&](uint8_t* rowStart) {
                surround(rowStart, leftBytes);
                surround(rowStart + leftBytes + bytes, rightBytes);
            };
            surround(pixels, size_t(part.y - py) * pageRowBytes);
            uint8_t* to = pixels + size_t(part.y - py) * pageRowBytes + leftBytes;
            for (int y = part.y, end = part.y + part.ny; y < end;) {
                const BoxRows rows = rowAt(y);
                // A count past the end of the part is cut to the rows left, and a count of zero or
                // less is taken as one row, so that the loop always moves on.
                const int n = rows.count < end - y ? (rows.count > 0 ? rows.count : 1) : end - y;
                const uint8_t* from = rows.first + fromColumn;
                if (rows.stride == 0 && around.alike && n > 1) {
                    // One row repeated on a page whose rows are alike around
                    // the box: written once, then copied as whole page rows,
                    // doubling the rows done with each copy.
                    uint8_t* rowStart = to - leftBytes;
                    besideRow(rowStart);
                    std::memcpy(to, from, bytes);
                    // With n = 7 the copies add 1, 2 and then 3 rows. A copy is never larger than
                    // the rows already done, so source and destination do not overlap, as memcpy
                    // requires.
                    for (int done = 1; done < n;) {
                        const int more = done < n - done ? done : n - done;
                        std::memcpy(rowStart + size_t(done) * pageRowBytes, rowStart, size_t(more) * pageRowBytes);
                        done += more;
                    }
                    to += size_t(n) * pageRowBytes;
                } else {
                    for (int k = 0; k < n; ++k, to += pageRowBytes, from += rows.stride) {
                        besideRow(to - leftBytes);
                        std::memcpy(to, from, bytes);
                    }
                }
                y += n;
            }
            // By now the pointer is one row past the part, so this fills from the first column of
            // the row below to the end of the page. When the part reaches the page's last row the
            // length is zero and nothing is written.
            surround(to - leftBytes, size_t(py + kSmartPageSide - part.y - part.ny) * pageRowBytes);
            image->unlockPages(&request, 1);
        }
    }
    return result;
}

}  // namespace paintcore
