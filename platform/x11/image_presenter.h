#pragma once
// A window-sized image in client memory and the way to put parts of it on
// an X window: shared memory (MIT-SHM) when the server offers it on this
// machine, plain XPutImage otherwise.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>

namespace w32::x11 {

class ImagePresenter {
public:
    enum class Transport { SharedMemory, Plain };

    // useSharedMemory false forces the plain transport.
    ImagePresenter(Display* display, Visual* visual, int depth, bool useSharedMemory = true);
    ~ImagePresenter();
    ImagePresenter(const ImagePresenter&) = delete;
    ImagePresenter& operator=(const ImagePresenter&) = delete;

    // Keeps the pixels both sizes share; false when no image could be made.
    bool resize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    Transport transport() const { return m_shm ? Transport::SharedMemory : Transport::Plain; }
    // Row y of the image: width words, blue in bits 0-7, red in 16-23.
    std::uint32_t* row(int y);
    // Puts a rectangle of the image at the same place in the drawable.
    void put(Drawable drawable, GC gc, int x, int y, int width, int height);

private:
    void release();

    Display* m_display;
    Visual* m_visual;
    int m_depth;
    bool m_wantShm;
    bool m_shm = false;
    XImage* m_image = nullptr;
    // The image refers to its segment record: it must not move.
    std::unique_ptr<XShmSegmentInfo> m_segment;
    int m_width = 0;
    int m_height = 0;
};

// Whether the server is local and speaks MIT-SHM.
bool sharedMemoryUsable(Display* display);

}  // namespace w32::x11
