/*
 * Gathers the lookups, resets and picture loading that panes share. Item frames come from a finder
 * that walks the window's layout tree, while the resets send a visitor through an item's subtree.
 * Pictures pass from the resource manager through a red and blue swap into toolkit images, which
 * are cached and handed out shared. A missing window, item or name yields false, null or no
 * action.
 */
#include "panes/framework/pane_helpers.h"

#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "panes/framework/pane.h"
#include "platform/gdiplus/pixel_words.h"
#include "services/resources/resource_manager.h"
#include "ui/image.h"
#include "ui/item_finder.h"
#include "ui/layout.h"
#include "ui/rep.h"
#include "ui/window.h"
#include "windows/hidpi/hidpi_images.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace {

// Drops the cached pictures of every representation it visits.
class ItemRepResetContext : public kyUI::IWindowCustomVisitContext {
public:
    ItemRepResetContext() : IWindowCustomVisitContext(nullptr, "com.vrnt.qmp.itemRepResetContext") {}
    void visit(kyUI::WindowLayoutItem* item) override
    {
        if (item->rep())
            item->rep()->reset();
    }
};

// Clears the layout results of a subtree, except inside the kept items. With root > A > B and A
// kept, root loses its position and, as a layout, its size; A loses only its position; B is left
// untouched.
class PosAndSizeUninitContext : public kyUI::IWindowCustomVisitContext {
public:
    explicit PosAndSizeUninitContext(const std::vector<kyUI::WindowLayoutItem*>& keep)
        : IWindowCustomVisitContext(nullptr, "com.vrnt.qmp.Uninit"), m_keep(keep)
    {}
    void visit(kyUI::WindowLayoutItem* item) override
    {
        if (kept(item)) {
            item->clearPosition();
            // A kept item keeps its size, so only its place is worked out anew.
            return;
        }
        // The path ends with the item itself; what lies before it encloses it.
        for (size_t i = 0; i + 1 < path.size(); ++i)
            if (kept(path[i]))
                return;
        item->clearPosition();
        // Items that are not layouts keep their size, since only layouts have it cleared.
        if (item->isLayout())
            item->clearSize();
    }

private:
    bool kept(kyUI::WindowLayoutItem* item) const
    {
        return std::find(m_keep.begin(), m_keep.end(), item) != m_keep.end();
    }
    // The pointers are only compared, not followed.
    std::vector<kyUI::WindowLayoutItem*> m_keep;
};

}  // namespace

bool itemFrameInWindow(kyUI::Window* window, kyUI::WindowLayoutItem* item, kyUI::Rectangle& rect)
{
    if (!window || !item || !window->rootLayout())
        return false;
    kyUI::LayoutItemFinder finder;
    return finder.findItem(window->rootLayout(), item) && finder.foundFrame(rect);
}

// Gives the overlap in the container's own coordinates. containerFrame may already be filled in
// when the answer is false, because it is looked up before the intersection is tested.
bool itemOverlap(kyUI::Window* window, kyUI::WindowLayoutItem* item, kyUI::WindowLayoutItem* container,
                 kyUI::Rectangle& containerFrame, kyUI::Rectangle& overlap)
{
    kyUI::Rectangle itemFrame;
    if (!itemFrameInWindow(window, item, itemFrame) || !itemFrameInWindow(window, container, containerFrame))
        return false;
    kyUI::Rectangle common;
    if (!kyUI::Rectangle::intersect(itemFrame, containerFrame, common))
        return false;
    // An item at (50, 40) sized 30 by 20 and a container at (60, 30) sized 100 by 100 share (60,
    // 40, 20, 20), which becomes (0, 10, 20, 20).
    overlap = common.moved(-containerFrame.x(), -containerFrame.y());
    return true;
}

kyUI::WindowLayoutItem* findPaneItem(ZnPane* pane, const std::string& name, kyUI::Rectangle& rect)
{
    if (!pane || !pane->rootLayout())
        return nullptr;
    kyUI::LayoutItemFinder finder;
    kyUI::WindowLayoutItem* item = finder.findItemByName(pane->rootLayout(), name);
    // rect is left as the caller had it when no item bears the name.
    if (item)
        finder.foundFrame(rect);
    return item;
}

void resetItemReps(kyUI::WindowLayoutItem* item)
{
    if (!item)
        return;
    ky::RefPtr<ItemRepResetContext> context(new ItemRepResetContext);
    item->accept(*context);
}

void uninitPosAndSize(kyUI::WindowLayoutItem* item, const std::vector<kyUI::WindowLayoutItem*>& keep)
{
    if (!item)
        return;
    ky::RefPtr<PosAndSizeUninitContext> context(new PosAndSizeUninitContext(keep));
    item->accept(*context);
}

ilImage* loadResourceImage(const char16_t* name)
{
    kyResourceManager* resources = kyResourceManager::createInstance();
    if (!resources || !name || !*name)
        return nullptr;
    const kyString::IString wanted(name);
    // In scale mode 1 the doubled picture is tried first; if there is none, the plain one below
    // serves instead.
    if (resources->scaleMode() == 1)
        if (ilImage* doubled = resources->loadImage(hiDpiImageName(wanted).c_str()))
            return doubled;
    return resources->loadImage(wanted.c_str());
}

void loadResourceImage(ilImageRef& image, const char* name)
{
    // A null name empties the reference. The temporary string lives until the end of this
    // statement, long enough for the load to read it.
    image = name ? loadResourceImage(kyString::IString(name, kyString::UTF8Encoding).c_str()) : nullptr;
}

kyUI::Image* loadToolkitImage(const char16_t* name)
{
    kyResourceManager* resources = kyResourceManager::createInstance();
    if (!resources || !name || !*name)
        return nullptr;
    // A resource picture never changes: every rep that names it shares one
    // copy, turned once, per scale mode.
    static std::map<std::pair<std::u16string, int>, ky::RefPtr<kyUI::Image>> pictures;
    // The scale mode is part of the key because the same name can load a different picture in each
    // mode. A failed load leaves the entry empty, so the next request tries again.
    ky::RefPtr<kyUI::Image>& shared = pictures[{std::u16string(name), resources->scaleMode()}];
    if (shared)
        return shared.get();
    ilImageRef picture(loadResourceImage(name));
    if (!picture)
        return nullptr;
    auto* own = dynamic_cast<ilMBMemoryImg*>(picture.get());
    // A memory image is turned in place, whereas any other kind goes through backBufferCopy, which
    // turns its copy. Either way the swap happens once; a second one would restore the old order.
    if (own)
        toBackBufferOrder(own);
    shared = new kyUI::Image(own ? own : backBufferCopy(picture.get()), 1.0f);
    // An opaque picture is copied where it is drawn rather than composited.
    shared->setOpaque(isOpaqueMemoryImage(shared->image()));
    return shared.get();
}

void toBackBufferOrder(ilImage* image)
{
    auto* memory = dynamic_cast<ilMBMemoryImg*>(image);
    // Images that are not in memory or lack four channels stay as they are; a null image fails the
    // cast and ends here too.
    if (!memory || memory->getCsize() != 4)
        return;
    Gdiplus::swapRedBlue(static_cast<uint32_t*>(memory->getBuffer()),
                         static_cast<size_t>(memory->getXsize()) * memory->getYsize());
}

bool isOpaqueMemoryImage(ilImage* image)
{
    auto* memory = dynamic_cast<ilMBMemoryImg*>(image);
    if (!memory || memory->getCsize() != 4)
        return false;
    const auto* words = static_cast<const uint32_t*>(memory->getBuffer());
    const size_t count = static_cast<size_t>(memory->getXsize()) * memory->getYsize();
    // ANDing every pixel keeps the top byte at 0xff only if each alpha is 0xff: 0xff102030 and
    // 0x80ffffff leave 0x80, so the picture is not opaque.
    uint32_t all = 0xffffffffu;
    for (size_t i = 0; i < count; ++i)
        all &= words[i];
    // Without the count test an empty image would pass, as the starting value has all bits set.
    return count > 0 && (all >> 24) == 0xffu;
}

ilImage* backBufferCopy(ilImage* image)
{
    if (!image)
        return nullptr;
    const int w = image->getWidth(), h = image->getHeight();
    // The copy has four interleaved 8-bit channels whatever the source holds, which is the layout
    // toBackBufferOrder requires.
    auto* copy = new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
    image->readTile(0, 0, 0, w, h, 1, copy->getBuffer(), 0, 0, 0, w, h, 1);
    toBackBufferOrder(copy);
    return copy;
}

void loadStateImages(const char* const names[4], ky::RefPtr<kyUI::Image> images[4])
{
    // A null name clears its slot. States that name the same picture share one image object, so a
    // change made through one slot shows in the others.
    for (int i = 0; i < 4; ++i)
        images[i] = names[i] ? loadToolkitImage(kyString::IString(names[i], kyString::UTF8Encoding).c_str()) : nullptr;
}

bool isWindowDoubleResolution(const kyUI::Window* window)
{
    // The tolerance absorbs float rounding; factors such as 1.5 or 3 do not count as double.
    return window && std::fabs(window->scaleFactor() - 2.0f) < 0.001f;
}

bool isCurrentBrushColorless()
{
    // Compared with exactly zero, so even the faintest paint opacity counts as coloured.
    return ZnBrushLibrary::instance().brushForCommand(currentBrushCommand()).paint.paintOpacity == 0.0f;
}
