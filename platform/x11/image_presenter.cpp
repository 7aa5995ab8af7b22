/*
 * Keeps one 32-bit XImage as a drawing buffer and copies clipped rectangles of it to a drawable.
 * resize() builds the image in a shared segment if the server can attach to it, in heap memory
 * otherwise, and replaces the old image only once the new one is complete. row() needs a
 * successful resize() first, while put() without an image does nothing. m_shm records which kind
 * of memory is in use, and both put() and release() depend on it.
 */
#include "platform/x11/image_presenter.h"

#include "platform/x11/x_errors.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace w32::x11 {

bool sharedMemoryUsable(Display* display)
{
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    return XShmQueryVersion(display, &major, &minor, &pixmaps) == True;
}

ImagePresenter::ImagePresenter(Display* display, Visual* visual, int depth, bool useSharedMemory)
    : m_display(display), m_visual(visual), m_depth(depth), m_wantShm(useSharedMemory && sharedMemoryUsable(display))
{}

ImagePresenter::~ImagePresenter() { release(); }

void ImagePresenter::release()
{
    if (!m_image)
        return;
    // XDestroyImage does not free the pixels of a shared image, so the segment is unmapped by
    // hand. The XSync makes the server handle the detach before that happens.
    if (m_shm) {
        XShmDetach(m_display, m_segment.get());
        XSync(m_display, False);
        XDestroyImage(m_image);
        shmdt(m_segment->shmaddr);
    } else {
        XDestroyImage(m_image);  // frees the data too
    }
    m_image = nullptr;
    m_shm = false;
    m_segment.reset();
}

std::uint32_t* ImagePresenter::row(int y)
{
    return reinterpret_cast<std::uint32_t*>(m_image->data + static_cast<std::ptrdiff_t>(y) * m_image->bytes_per_line);
}

bool ImagePresenter::resize(int width, int height)
{
    // A size of zero or less becomes 1: resize(0, 0) makes a 1x1 image, so row(0) still has a
    // pixel behind it.
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_image && width == m_width && height == m_height)
        return true;
    XImage* image = nullptr;
    // XShmCreateImage stores this record's address in the image. Handing the unique_ptr to
    // m_segment at the end keeps the address valid.
    auto segmentRecord = std::make_unique<XShmSegmentInfo>();
    XShmSegmentInfo& segment = *segmentRecord;
    bool shm = false;
    if (m_wantShm) {
        image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr, &segment,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image) {
            const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
            segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            segment.shmaddr =
                segment.shmid >= 0 ? static_cast<char*>(shmat(segment.shmid, nullptr, 0)) : reinterpret_cast<char*>(-1);
            // Marked for removal at once: it goes when both sides detach.
            if (segment.shmid >= 0)
                shmctl(segment.shmid, IPC_RMID, nullptr);
            bool attached = false;
            if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
                image->data = segment.shmaddr;
                segment.readOnly = False;
                // A remote server fails the attach; that failure is expected.
                ErrorTrap trap(m_display);
                // XShmAttach's own result does not show a refusal by the server, which arrives
                // later as an X error, so the trap has to agree as well.
                attached = XShmAttach(m_display, &segment) && trap.passed();
            }
            if (attached) {
                shm = true;
            } else {
                if (segment.shmaddr != reinterpret_cast<char*>(-1))
                    shmdt(segment.shmaddr);
                image->data = nullptr;
                XDestroyImage(image);
                image = nullptr;
                // Later resizes then go straight to the plain image instead of failing the attach
                // each time.
                m_wantShm = false;
            }
        } else {
            m_wantShm = false;
        }
    }
    if (!image) {
        image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (!image)
            return false;
        // Allocated after XCreateImage because Xlib works out bytes_per_line. It must come from
        // the malloc family, since XDestroyImage releases it with free.
        image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line), height));
        if (!image->data) {
            XDestroyImage(image);
            return false;
        }
    }
    if (image->bits_per_pixel != 32) {
        // Only 32-bit pixels are drawn; other depths are not offered.
        if (shm) {
            XShmDetach(m_display, &segment);
            XDestroyImage(image);
            shmdt(segment.shmaddr);
        } else {
            XDestroyImage(image);
        }
        return false;
    }
    // What both sizes share survives.
    if (m_image)
        for (int y = 0; y < std::min(height, m_height); ++y)
            std::memcpy(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line, row(y),
                        4 * static_cast<std::size_t>(std::min(width, m_width)));
    // The copy above still needed the old image and its size. The earlier false returns leave that
    // image in place.
    release();
    m_image = image;
    m_segment = std::move(segmentRecord);
    m_shm = shm;
    m_width = width;
    m_height = height;
    return true;
}

void ImagePresenter::put(Drawable drawable, GC gc, int x, int y, int width, int height)
{
    if (!m_image)
        return;
    // Clips to the image: with a width of 100, x = -10 and width = 30 give left 0 and right 20. A
    // rectangle wholly outside ends with left >= right and sends nothing.
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(m_width, x + width);
    const int bottom = std::min(m_height, y + height);
    if (left >= right || top >= bottom)
        return;
    const unsigned w = static_cast<unsigned>(right - left);
    const unsigned h = static_cast<unsigned>(bottom - top);
    if (m_shm)
        XShmPutImage(m_display, drawable, gc, m_image, left, top, left, top, w, h, False);
    else
        XPutImage(m_display, drawable, gc, m_image, left, top, left, top, w, h);
}

}  // namespace w32::x11
