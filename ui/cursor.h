#pragma once
// A named pointer shape: a standard one, one read from a file, or one made
// from an image. Its native side is made on first use.

#include "foundation/core/reference_count.h"
#include "foundation/strings/istring.h"
#include "ui/entity.h"
#include "ui/geometry.h"

namespace kyUI {

class Image;
class ToolkitCursorImpl;

class Cursor : public Entity {
public:
    enum Kind { FileKind = 6, ImageKind = 7 };

    // A standard cursor, ids 0 to 5.
    explicit Cursor(int id);
    // A cursor file: ".cur" files are checked here, ".png" and ".tiff" are
    // left to the native side.
    Cursor(const kyString::IString& name, const kyString::IString& path, const Point& hotSpot);
    Cursor(const kyString::IString& name, Image* image, const Point& hotSpot);
    ~Cursor() override;

    // Empty for an id outside 0-5.
    static const kyString::IString& standardCursorName(int id);

    bool load();
    bool activate();
    void restore();

    bool dump(DumpContext& context, int indent, const char* label) override;

    const kyString::IString& name() const { return m_name; }
    const kyString::IString& resourceName() const { return m_resourceName; }
    Image* image() const { return m_image.get(); }
    const Point& hotSpot() const { return m_hotSpot; }
    void setHotSpot(const Point& hotSpot) { m_hotSpot = hotSpot; }
    const Size& size() const { return m_size; }
    void setSize(const Size& size) { m_size = size; }
    int kind() const { return m_kind; }
    bool isFileCursor() const { return m_kind == FileKind; }
    bool isImageCursor() const { return m_kind == ImageKind; }
    bool isValid() const { return m_valid; }

private:
    void readCursorFile();

    ToolkitCursorImpl* m_impl = nullptr;
    kyString::IString m_name;
    kyString::IString m_resourceName;
    ky::RefPtr<Image> m_image;
    Point m_hotSpot;
    Size m_size;
    int m_kind;
    bool m_valid = false;
};

}  // namespace kyUI
