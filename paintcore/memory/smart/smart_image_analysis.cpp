// The operations that keep smart images small and answer questions about
// their content: trimming to the content, uniformity and alpha
// queries, alpha repair and prefetching of swapped pages.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_view.h"
#include "paintcore/memory/smart/swap_file.h"

#include <algorithm>

namespace {

// Box in image coordinates of the page whose first pixel is (px, py). Callers intersect it with
// their own box and subtract px and py to get coordinates within the page.
ilTile pageTile(int px, int py) { return ilTile(px, py, 0, kSmartPageSide, kSmartPageSide, 1); }

}  // namespace

// A null box means the whole image. Pages are read in over the box clipped to the bounds, while
// the fill below receives the unclipped box along with those clipped bounds.
void ilSmartImage::realizeBox(const ilTile* box)
{
    ilTile b = getBounds();
    if (box)
        b = ilTile::intersect(b, *box);
    {
        // The inner scope ends this walk before fillTile works on the same image.
        SmartPageWalk walk(directory, b.x, b.y, b.nx, b.ny, false, true);
        int px, py;
        while (SmartPageRef* entry = walk.Next(px, py))
            entry->realize(RealizeRead);
    }
    const ilTile target = box ? *box : b;
    ilPixel value;
    value.convertFrom(fillValue, ilUInt8, 4);
    fillTile(target.x, target.y, 0, target.nx, target.ny, 1, value.getData(), nullptr, &b);
}

void ilSmartImage::resetValidBox()
{
    // The box is empty in x and y, yet the sizes below become 1, so a cleared image does not
    // report a zero dimension. Extent, published box and sizes change together here.
    validBox = ilTile(0, 0, 0, 0, 0, 1);
    directory.SetExtent(SmartBox{0, 0, 0, 0}, true);
    publishedBox = validBox;
    xsize = ysize = zsize = 1;
    markDirty(1);
}

// Repeats compaction and trimming until a full pass leaves validBox as it found it. It returns
// true when the image was processed, even if nothing was trimmed, and false when it is pinned or
// excluded by the test on channels and fill.
bool ilSmartImage::shrinkWrap(bool force, paintcore::WorkerCrew* crew)
{
    sidCheck(checkValid());
    refresh();
    if (pinned)
        return false;
    // Without force, a one-channel image with a nonzero fill is left untouched; force is false
    // here, so the result is false.
    if (!force && csize == 1 && fillValue.getData()[0] != 0)
        return force;
    ilTile remembered(0, 0, 0, 0, 0, 0);
    while (validBox != remembered) {
        if (validBox.empty()) {
            resetValidBox();
            return true;
        }
        remembered = validBox;
        // compactPages may itself change validBox, so emptiness is tested again before any edge is
        // examined.
        compactPages(crew);
        ilTile& v = validBox;
        if (v.empty()) {
            resetValidBox();
            return true;
        }
        // v refers to validBox, so each line test already sees the edges trimmed so far. With y =
        // 0, ny = 10 and content in rows 3 to 6, this loop reduces ny to 7; the top loop then
        // moves y to 3 and ny to 4. The size tests stop the loops on an image that is all fill.
        while (v.ny > 0 && rowIsFill(v.y + v.ny - 1))
            --v.ny;
        while (v.ny > 0 && v.nx > 0 && columnIsFill(v.x + v.nx - 1))
            --v.nx;
        // Trimming the top or left moves the origin and shortens the size by the same step, which
        // keeps the opposite edge in place.
        while (v.ny > 0 && v.nx > 0 && rowIsFill(v.y))
            ++v.y, --v.ny;
        while (v.ny > 0 && v.nx > 0 && columnIsFill(v.x))
            ++v.x, --v.nx;
        if (v.empty()) {
            resetValidBox();
            return true;
        }
        // The directory, the published box and the image's sizes must all follow the trimmed box
        // before the next pass or the return.
        directory.SetExtent(SmartBox{v.x, v.y, v.nx, v.ny}, true);
        publishedBox = validBox;
        adoptValidBox();
        markDirty(1);
    }
    return true;
}

bool ilSmartImage::rowIsFill(int y) { return lineIsFill(true, y); }

bool ilSmartImage::columnIsFill(int x) { return lineIsFill(false, x); }

// The whole row or column of the valid box is examined, however far it
// reaches, so content far off the canvas is never trimmed away.
bool ilSmartImage::lineIsFill(bool isRow, int at)
{
    const ilTile line = ilTile::intersect(
        isRow ? ilTile(validBox.x, at, 0, validBox.nx, 1, 1) : ilTile(at, validBox.y, 0, 1, validBox.ny, 1), validBox);
    const uint32_t fill = fillWord();
    SmartPageWalk walk(directory, line.x, line.y, line.nx, line.ny, false, true);
    int px, py;
    while (SmartPageRef* entry = walk.Next(px, py)) {
        // A page that cannot be read counts as content, so a failed read stops the trimming
        // instead of discarding pixels.
        if (!entry->realize(RealizeRead))
            return false;
        SmartPage* p = entry->page;
        // A solid page is settled by comparing its one value, with no pixel loop.
        if (p->state == PageSolid) {
            if (!pixelIsFill(p->solidValue))
                return false;
            continue;
        }
        if (p->state != PageInMemory)
            return false;
        // The line's pixels on this page: a run of a row, or of a column.
        const ilTile part = ilTile::intersect(line, pageTile(px, py));
        // Pages are stored row by row: a pixel 2 right and 3 down has index 3 * kSmartPageSide +
        // 2. Walking a row steps by 1, walking a column by a whole page row.
        int i = (part.y - py) * kSmartPageSide + (part.x - px);
        const int step = isRow ? 1 : kSmartPageSide;
        for (int n = isRow ? part.nx : part.ny; n > 0; --n, i += step) {
            const uint32_t v =
                p->isBig() ? static_cast<const uint32_t*>(p->pixels)[i] : static_cast<const uint8_t*>(p->pixels)[i];
            if (v != fill)
                return false;
        }
    }
    return true;
}

// Unless skipScan is set, scanning goes on after a page has proved not solid, so the call also
// compacts the rest of the box. No pages gives true.
bool ilSmartImage::isAllSolid(const ilTile& box, bool skipScan)
{
    SmartPageWalk walk(directory, box.x, box.y, box.nx, box.ny, false, false);
    int px, py;
    bool all = true;
    while (SmartPageRef* entry = walk.Next(px, py)) {
        if (!skipScan)
            entry->scan(nullptr);
        all = all && entry->isSolid();
    }
    return all;
}

// Compares one value per page and stops at the first difference: values 7, 7, 9 fail at the third
// page. pixel is not written when the result is false, and a walk without pages yields true with
// value 0.
bool ilSmartImage::isUniform(const ilTile& box, ilPixel& pixel, bool scan)
{
    SmartPageWalk walk(directory, box.x, box.y, box.nx, box.ny, false, false);
    int px, py;
    bool uniform = true, have = false;
    uint32_t value = 0;
    while (uniform) {
        SmartPageRef* entry = walk.Next(px, py);
        if (!entry)
            break;
        if (scan)
            entry->scan(nullptr);
        uint32_t v;
        if (entry->isSolid()) {
            v = entry->solidValue();
        } else {
            // A page that is not solid can still be uniform inside the box if the box covers just
            // part of it. That is tested only with scan set; a fully covered page that stayed
            // non-solid after its scan fails at once.
            const ilTile part = ilTile::intersect(box, pageTile(px, py));
            const bool partial = part != pageTile(px, py);
            ilTile local(part.x - px, part.y - py, 0, part.nx, part.ny, 1);
            if (!scan || !partial || !entry->realize(RealizeRead) || !entry->isUniform(&local)) {
                uniform = false;
                break;
            }
            v = entry->pixel(local.x, local.y);
        }
        if (have && v != value)
            uniform = false;
        value = v;
        have = true;
    }
    if (uniform) {
        if (sidCheck(csize == 1 || csize == 4))
            pixel = ilPixel(ilUInt8, csize, &value);
    }
    return uniform;
}

// Gives the class shared by the pages in the box, 0 as soon as two differ, and 3 when there are no
// pages. Classes 2, 2, 1 give 0.
int ilSmartImage::alphaClassOf(const ilTile& box, bool compute)
{
    SmartPageWalk walk(directory, box.x, box.y, box.nx, box.ny, false, false);
    int px, py;
    int answer = 3;
    bool first = true;
    while (SmartPageRef* entry = walk.Next(px, py)) {
        const ilTile part = ilTile::intersect(box, pageTile(px, py));
        const ilTile local(part.x - px, part.y - py, 0, part.nx, part.ny, 1);
        const int cls = entry->alphaClassIn(&local, compute);
        if (first) {
            answer = cls;
            first = false;
        } else if (cls != answer) {
            return 0;
        }
    }
    return answer;
}

void ilSmartImage::repairAlpha()
{
    if (csize != 4)
        return;
    compactPages();
    if (validBox.empty())
        return;
    // Tallies pages by alpha class; pages that cannot be read are left out.
    int counts[4] = {0, 0, 0, 0};
    {
        SmartPageWalk walk(directory, validBox.x, validBox.y, validBox.nx, validBox.ny, false, false);
        int px, py;
        while (SmartPageRef* entry = walk.Next(px, py)) {
            if (!entry->realize(RealizeRead))
                continue;
            entry->scan(nullptr);
            ++counts[std::clamp(entry->classifyAlpha(), 0, 3)];
        }
    }
    if (counts[1] == 0 && counts[2] == 0 && counts[3] == 0)
        return;
    // One repair kind is chosen for the whole image, so its pages are treated alike. Any page of
    // class 1 gives kind 2. Without class 1, class 3 gives kind 1 beside class 2 and kind 2
    // otherwise; class 2 without 1 or 3 gives kind 3. Counts {5, 0, 2, 1} therefore give 1.
    int kind;
    if (counts[1] != 0 || counts[3] != 0)
        kind = (counts[2] == 0 || counts[1] != 0) ? 2 : 1;
    else
        kind = 3;
    SmartPageWalk walk(directory, validBox.x, validBox.y, validBox.nx, validBox.ny, false, false);
    int px, py;
    while (SmartPageRef* entry = walk.Next(px, py)) {
        // The walk can hand out the directory's own fill page, which must not be altered as if it
        // belonged to one spot.
        if (entry == directory.fillPage)
            continue;
        entry->repairAlpha(kind);
    }
    markDirty(1);
}

// A null box means the whole image, an empty one does nothing. Swapped pages are collected first
// and read after the walk.
void ilSmartImage::prefetch(const ilTile* box)
{
    sidCheck(checkValid());
    if (box && box->empty())
        return;
    refresh();
    const ilTile b = box ? *box : getBounds();
    std::vector<SmartPageRef*> swappedPages;
    {
        SmartPageWalk walk(directory, b.x, b.y, b.nx, b.ny, false, true);
        int px, py;
        while (SmartPageRef* entry = walk.Next(px, py)) {
            SmartPage* p = entry->page;
            if (p && p->state == PageSwapped)
                swappedPages.push_back(entry);
            else if (p && p->state == PageInMemory)
                entry->touch();
        }
    }
    if (swappedPages.size() > 1)
        std::stable_sort(swappedPages.begin(), swappedPages.end(), [](SmartPageRef* a, SmartPageRef* b) {
            return a->page->swapSlot && b->page->swapSlot && a->page->swapSlot->offset < b->page->swapSlot->offset;
        });
    for (SmartPageRef* entry : swappedPages)
        entry->realize(RealizeRead);
}
