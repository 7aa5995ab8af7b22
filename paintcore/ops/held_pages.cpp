/*
 * Locks image pages and records each one obtained, so that release can unlock them together. Both
 * lock and lock_box go through hold, which calls LockPageAt. The images are kept as plain pointers
 * and must outlive the hold.
 */
#include "paintcore/ops/held_pages.h"

#include "paintcore/ops/page_grid.h"

#include <algorithm>

namespace paintcore {

ilPage* LockPageAt(ilImage* image, int x, int y, int& status, int flags)
{
    int pw = 0, ph = 0, pz = 0, pc = 0;
    image->getPageSize(pw, ph, pz, pc);
    if (pw <= 0 || ph <= 0) {
        status = -1;
        return nullptr;
    }
    ilPageRequest request;
    request.x = FloorToGrid(x, pw);
    request.y = FloorToGrid(y, ph);
    const int result = image->lockPages(&request, flags, 1);
    // A failure of the call itself takes precedence over the status of the single request.
    status = result != 0 ? result : request.status;
    return request.page;
}

int HeldPages::hold(ilImage* image, int x, int y, int flags, bool needed)
{
    int status = 0;
    ilPage* page = LockPageAt(image, x, y, status, flags);
    // Recorded before the status is checked, so that a page returned along with an error is still
    // unlocked by release.
    if (page)
        pages.push_back(Held{image, page, x, y});
    if (status != 0)
        return status;
    if (!page)
        return needed ? -1 : 0;
    return page->getData() ? 0 : -1;
}

int HeldPages::lock(ilImage* image, int x, int y, int flags) { return hold(image, x, y, flags, true); }

int HeldPages::lock_box(ilImage* image, const ilTile& box, int flags)
{
    if (box.nx <= 0 || box.ny <= 0)
        return 0;
    int pw = 0, ph = 0, pz = 0, pc = 0;
    image->getPageSize(pw, ph, pz, pc);
    if (pw <= 0 || ph <= 0)
        return -1;
    // Starts at the page corner at or before the box, so pages the box covers only in part are
    // included.
    for (int pageY = FloorToGrid(box.y, ph); pageY < box.y + box.ny; pageY += ph)
        for (int pageX = FloorToGrid(box.x, pw); pageX < box.x + box.nx; pageX += pw) {
            const bool held = std::any_of(pages.begin(), pages.end(), [&](const Held& h) {
                return h.image == image && h.x == pageX && h.y == pageY;
            });
            if (held)
                continue;
            // A page beyond an image of fixed size is never reached (no
            // page and no error): there is nothing to hold.
            if (const int status = hold(image, pageX, pageY, flags, false))
                return status;
        }
    return 0;
}

void HeldPages::release()
{
    for (const Held& held : pages)
        held.image->unlockPage(held.page);
    // Emptying the list keeps the destructor from unlocking the same pages again after an explicit
    // release.
    pages.clear();
}

}  // namespace paintcore
