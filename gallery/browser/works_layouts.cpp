/*
 * Builds the gallery's grid of works and the bar that describes one of them. The group splits a
 * list of paths into batches of five, hands each batch to a line, and the line passes single paths
 * to its cells. Setting a path changes no picture: refresh() looks up the cache entry, gives the
 * thumbnail rep its picture and sizes the item around it. The rep frames the picture for a state
 * when stateImage() is first asked for it. Lines and cells are hidden and reused, not removed, so
 * the column's height depends on which lines are visible.
 */
#include "gallery/browser/works_layouts.h"

#include "gallery/browser/fit_image_to_box.h"
#include "gallery/browser/gallery_icon_generator.h"
#include "gallery/browser/gallery_window_controller.h"
#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "services/resources/resource_manager.h"

#include <cmath>
#include <cstdio>

using namespace galleryWorks;

const char16_t* const galleryWorks::kPlaceholderPath = u"Placeholder";

namespace {

const char16_t* const kFont = u"Microsoft Sans Serif";
const float kFontSize = 9.0f;

float paneScale()
{
    ZnGalleryWindowController* controller = ZnGalleryWindowController::active();
    return controller ? controller->scaleFactor() : 1.0f;
}

bool entryFor(const kyString::IString& path, ZnGalleryThumbnail& entry)
{
    ZnGalleryWindowController* controller = ZnGalleryWindowController::active();
    return controller && controller->thumbnailFor(path, entry);
}

// The picture a cell shows for its entry: the thumbnail fitted to box, or
// the placeholder while none is loaded.
ilImageRef shownPicture(const ZnGalleryThumbnail& entry, int box, float scale)
{
    return entry.image ? fitImageToBox(entry.image.get(), box) : ilImageRef(galleryPlaceholderImage(scale));
}

}  // namespace

ZnWorksItemBgRep::ZnWorksItemBgRep(const std::string& name, ilImage* thumbnail)
    : GenericLayoutItemRep(name), m_thumbnail(thumbnail)
{}

ZnWorksItemBgRep::~ZnWorksItemBgRep() = default;

// Drops the frames as well as the thumbnail, since setThumbnail() alone would leave frames of the
// old picture in m_framed. The path stays, so stateImage() can still look the picture up by
// itself.
void ZnWorksItemBgRep::reset()
{
    m_thumbnail = nullptr;
    ZnGalleryIconGenerator::instance().setScale(paneScale());
    GenericLayoutItemRep::reset();
    for (auto& framed : m_framed)
        framed = nullptr;
}

kyUI::Image* ZnWorksItemBgRep::stateImage() const
{
    const int k = state() & 3;
    if (!m_framed[k]) {
        const float s = paneScale();
        // Applies after a reset() with no new thumbnail. As long as no picture turns up, the slot
        // stays empty and the next call tries again.
        if (!m_thumbnail) {
            ZnGalleryThumbnail entry;
            if (entryFor(m_path, entry))
                m_thumbnail = shownPicture(entry, int(kThumbnailSide * s), s);
        }
        if (m_thumbnail) {
            ZnGalleryIconGenerator& generator = ZnGalleryIconGenerator::instance();
            ilImageRef framed;
            if (k == 0)
                framed = generator.frameNormal(m_thumbnail.get());
            else if (k == 1)
                framed = generator.frameHighlight(m_thumbnail.get());
            else if (k == 2)
                framed = generator.frameSelected(m_thumbnail.get());
            // The toolkit draws pictures in the back buffer's channel order.
            m_framed[k] = new kyUI::Image(framed ? backBufferCopy(framed.get()) : nullptr, 1.0f);
        }
    }
    // A state framed without a picture (3) shows none; a state not framed
    // (no thumbnail yet) falls back to state 0.
    if (m_framed[k])
        return m_framed[k]->image() ? m_framed[k].get() : nullptr;
    return m_framed[0] && m_framed[0]->image() ? m_framed[0].get() : nullptr;
}

ZnWorksItemLayout::ZnWorksItemLayout(const std::string& name, const kyString::IString& path)
    : WindowLayout(name, 0), m_path(path), m_thumbnailItem(new kyUI::WindowLayout("ThumbnailItem", 0))
{
    setHitTestable(true);
    m_thumbnailItem->setHitTestable(false);
    appendItem(m_thumbnailItem);
    setSize(kItemSide, kItemSide);
    doLayout();
}

ZnWorksItemLayout::~ZnWorksItemLayout() = default;

// Without a rep, setState() returns false until a refresh() makes a new one, and the placeholder
// path keeps findItem() from matching the work shown before.
void ZnWorksItemLayout::clear()
{
    m_thumbnailItem->setRep(nullptr);
    m_path = kPlaceholderPath;
}

bool ZnWorksItemLayout::setState(int state)
{
    auto* rep = dynamic_cast<ZnWorksItemBgRep*>(m_thumbnailItem->rep());
    if (!rep || rep->state() == state)
        return false;
    rep->setState(state);
    return true;
}

void ZnWorksItemLayout::refresh()
{
    ZnGalleryThumbnail entry;
    if (!entryFor(m_path, entry))
        return;
    auto* rep = dynamic_cast<ZnWorksItemBgRep*>(m_thumbnailItem->rep());
    // An existing rep is reused. Its reset has to come before setThumbnail(), because it clears
    // the thumbnail.
    if (rep) {
        rep->reset();
    } else {
        rep = new ZnWorksItemBgRep("ThumbnailItemRep", nullptr);
        m_thumbnailItem->setRep(rep);
    }
    const float s = paneScale();
    ilImageRef thumbnail = shownPicture(entry, int(kThumbnailSide * s), s);
    rep->setThumbnail(thumbnail.get());
    rep->setPath(m_path);
    ZnGalleryIconGenerator::instance().setScale(s);
    // There may be no picture at all when the placeholder cannot be loaded either; the item then
    // keeps its old size and position.
    if (!thumbnail)
        return;
    // Thumbnail pixels are divided by the scale to get layout units. At scale 2 a 256 x 170
    // picture gives c = 128 and d = 85, so the item is 152 x 109 at (0, 21), with the 12 unit
    // frame border around the centred picture.
    const int c = int(thumbnail->getWidth() / s);
    const int d = int(thumbnail->getHeight() / s);
    m_thumbnailItem->setSize(c + 2 * kFrameBorder, d + 2 * kFrameBorder);
    m_thumbnailItem->setPosition((kItemSide - c) / 2 - kFrameBorder, (kItemSide - d) / 2 - kFrameBorder);
}

ZnWorksLineLayout::ZnWorksLineLayout(const std::string& name, const std::vector<kyString::IString>& paths)
    : WindowLayout(name, 0)
{
    // All five cells are made even for a short batch, so a later setItems() can fill the line
    // without adding any.
    for (int i = 0; i < kItemsPerLine; ++i) {
        const bool used = int(paths.size()) > i;
        ZnWorksItemLayout* cell = addItem("WorksItem", used ? paths[i] : kyString::IString(kPlaceholderPath));
        if (!used)
            cell->setVisible(false);
    }
    doLayout();
}

ZnWorksLineLayout::~ZnWorksLineLayout() = default;

ZnWorksItemLayout* ZnWorksLineLayout::addItem(const std::string& name, const kyString::IString& path)
{
    auto* cell = new ZnWorksItemLayout(name, path);
    cell->setSize(kItemSide, kItemSide);
    appendItem(cell);
    // Both flags are worked out before push_back(), while m_items.size() is still the index of the
    // new cell: 0 is the first, 4 the last. kEdgeMargin and kItemMargin are both 1, so each cell
    // takes 154 units of the 770 wide line.
    const bool first = m_items.empty();
    const bool last = int(m_items.size()) == kItemsPerLine - 1;
    cell->setMargins(first ? kEdgeMargin : kItemMargin, kItemMargin, last ? kEdgeMargin : kItemMargin, kItemMargin);
    m_items.push_back(cell);
    return cell;
}

// Assigns paths and visibility only; the pictures follow when the group calls refreshItem(). Paths
// beyond the number of cells are ignored, so a batch must not exceed five.
void ZnWorksLineLayout::setItems(const std::vector<kyString::IString>& paths)
{
    for (int i = 0; i < int(m_items.size()); ++i) {
        ZnWorksItemLayout* cell = m_items[i];
        if (int(paths.size()) > i) {
            cell->setVisible(true);
            cell->setPath(paths[i]);
        } else {
            cell->setVisible(false);
        }
        cell->clearPosition();
    }
    doLayout();
}

void ZnWorksLineLayout::clear()
{
    for (ZnWorksItemLayout* cell : m_items) {
        cell->clear();
        cell->setVisible(false);
    }
}

ZnWorksItemLayout* ZnWorksLineLayout::findItem(const kyString::IString& path) const
{
    for (ZnWorksItemLayout* cell : m_items)
        if (cell->path() == path)
            return cell;
    return nullptr;
}

ZnWorksLineGroupLayout::ZnWorksLineGroupLayout(const std::string& name, const std::vector<kyString::IString>& paths,
                                               int minimumHeight)
    : WindowLayout(name, 0), m_minimumHeight(minimumHeight)
{
    setKind(1);
    auto* rep = new ZnPaneGenericItemRep("WorksLineGroupRep");
    kyUI::Color* background = sharedPaneColor(246, 246, 246, 255);
    rep->setStateColors(background, background, background, background);
    setRep(rep);
    std::vector<kyString::IString> batch;
    for (const auto& path : paths) {
        batch.push_back(path);
        if (int(batch.size()) == kItemsPerLine) {
            addLine(batch);
            batch.clear();
        }
    }
    if (!batch.empty())
        addLine(batch);
    ensurePlaceholder();
    doLayout();
}

ZnWorksLineGroupLayout::~ZnWorksLineGroupLayout() = default;

int ZnWorksLineGroupLayout::visibleLineCount() const
{
    int count = 0;
    for (const ZnWorksLineLayout* line : m_lines)
        count += line->isVisible() ? 1 : 0;
    return count;
}

int ZnWorksLineGroupLayout::height() const
{
    const int content = contentHeight();
    return content > m_minimumHeight ? content : m_minimumHeight;
}

void ZnWorksLineGroupLayout::addLine(const std::vector<kyString::IString>& batch)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s.%d", "WorksLine", int(m_lines.size()));
    auto* line = new ZnWorksLineLayout(name, batch);
    // Each line goes in front of the earlier ones because children are stacked from the bottom up,
    // while m_lines keeps reading order. So lines()[0] is the last child and appears on top.
    prependItem(line);
    m_lines.push_back(line);
}

void ZnWorksLineGroupLayout::removePlaceholder()
{
    if (!m_placeholder)
        return;
    removeItem(m_placeholder);
    m_placeholder = nullptr;
}

// Rebuilds the filler from the lines visible now, so it has to run after their visibility is set.
// At a minimum of 429, two lines leave a gap of 429 - 308 = 121; three lines give 462, the gap is
// negative and no filler is made.
void ZnWorksLineGroupLayout::ensurePlaceholder()
{
    removePlaceholder();
    const int gap = m_minimumHeight - contentHeight();
    if (gap <= 0)
        return;
    m_placeholder = new kyUI::WindowLayoutItem("Placeholder");
    prependItem(m_placeholder);
    m_placeholder->setSize(1, gap);
}

void ZnWorksLineGroupLayout::relayout()
{
    ensurePlaceholder();
    if (m_placeholder)
        m_placeholder->clearPosition();
    for (ZnWorksLineLayout* line : m_lines)
        line->clearPosition();
    clearSize();
    doLayout();
}

void ZnWorksLineGroupLayout::clear()
{
    for (ZnWorksLineLayout* line : m_lines) {
        line->clear();
        line->setVisible(false);
    }
    ensurePlaceholder();
    doLayout();
}

void ZnWorksLineGroupLayout::setItems(const std::vector<kyString::IString>& paths)
{
    // The filler goes first: addLine() prepends, and a new line put in front of it would lie
    // beneath it.
    removePlaceholder();
    std::size_t index = 0;
    std::vector<kyString::IString> batch;
    const auto place = [&] {
        if (index < m_lines.size()) {
            m_lines[index]->setVisible(true);
            m_lines[index]->setItems(batch);
        } else {
            addLine(batch);
        }
        ++index;
        batch.clear();
    };
    for (const auto& path : paths) {
        batch.push_back(path);
        if (int(batch.size()) == kItemsPerLine)
            place();
    }
    if (!batch.empty())
        place();
    relayout();
    for (const auto& path : paths)
        refreshItem(path);
}

// Searches from the top line down, so when a path occurs twice the first cell wins, and
// refreshItem() reaches only that one.
ZnWorksItemLayout* ZnWorksLineGroupLayout::findItem(const kyString::IString& path) const
{
    for (const ZnWorksLineLayout* line : m_lines)
        if (ZnWorksItemLayout* cell = line->findItem(path))
            return cell;
    return nullptr;
}

void ZnWorksLineGroupLayout::refreshItem(const kyString::IString& path)
{
    if (ZnWorksItemLayout* cell = findItem(path))
        cell->refresh();
}

ZnWorksItemInfoLayout::ZnWorksItemInfoLayout(const std::string& name)
    : WindowLayout(name, 0),
      m_fileNameText(new ZnPanTextItem("FileNameText")),
      m_sizeAndLayersText(new ZnPanTextItem("SizeAndLayersText"))
{
    setKind(1);
    prependItem(m_fileNameText);
    m_fileNameText->setVisible(false);
    m_fileNameText->setHitTestable(false);
    prependItem(m_sizeAndLayersText);
    m_sizeAndLayersText->setVisible(false);
    m_sizeAndLayersText->setHitTestable(false);
    doLayout();
}

ZnWorksItemInfoLayout::~ZnWorksItemInfoLayout() = default;

kyString::IString ZnWorksItemInfoLayout::layersLabel()
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(u"layer(s)") : kyString::IString(u"layer(s)");
}

// Forgetting the path lets showPath() write the same work again, since it skips a path equal to
// the stored one.
void ZnWorksItemInfoLayout::clear()
{
    m_shownPath = kyString::IString();
    m_fileNameText->setText(u" ", kFontSize, kFont, sharedPaneColor(48, 48, 48, 255), 1, true, false, false, false,
                            0.0f);
    m_sizeAndLayersText->setText(u" ", kFontSize, kFont, sharedPaneColor(89, 89, 89, 255), 1, false, false, false,
                                 false, 0.0f);
}

void ZnWorksItemInfoLayout::showPath(const kyString::IString& path)
{
    if (path == m_shownPath)
        return;
    m_shownPath = path;
    ZnGalleryThumbnail entry;
    if (!entryFor(path, entry))
        return;
    // Runs until the bar has had a usable size once; the text geometry is then kept. Integer
    // division puts the name in a 56 high bar at 7 * 56 / 12 = 32.
    if (!m_geometrySet) {
        int w = 0, h = 0;
        // A layout measured from its hidden texts has an empty size.
        if (!getSize(w, h) || w <= 0 || h <= 0)
            return;
        m_fileNameText->setVisible(true);
        m_fileNameText->setSize(w, h / 4);
        m_fileNameText->setPosition(0, 7 * h / 12);
        m_sizeAndLayersText->setVisible(true);
        m_sizeAndLayersText->setSize(w, h / 4);
        m_sizeAndLayersText->setPosition(0, h / 4);
        m_geometrySet = true;
    }
    m_fileNameText->setText(entry.info.name, kFontSize, kFont, sharedPaneColor(48, 48, 48, 255), 1, true, false, false,
                            false, 0.0f);
    kyString::IString numbers;
    // The temporary from layersLabel() lives until the end of this statement, so the pointer from
    // asWChar() stays valid while format() reads it.
    numbers.format(u"%d x %d, %d %S", entry.info.width, entry.info.height, entry.info.layerCount,
                   layersLabel().asWChar());
    m_sizeAndLayersText->setText(numbers, kFontSize, kFont, sharedPaneColor(89, 89, 89, 255), 1, false, false, false,
                                 false, 0.0f);
}

bool isWorksItem(kyUI::WindowLayoutItem* item) { return dynamic_cast<ZnWorksItemLayout*>(item) != nullptr; }

ilImage* galleryPlaceholderImage(float scale)
{
    // Both holders are allocated once and never deleted, so no static destructor releases the
    // images at exit; the returned pointer is borrowed from them. Scales 1 and 1.5 share the
    // second holder. A failed load leaves the holder empty and the next call tries again.
    static ilImageRef* doubleResolution = new ilImageRef;
    static ilImageRef* other = new ilImageRef;
    ilImageRef& cache = std::fabs(scale - 2.0f) < 0.001f ? *doubleResolution : *other;
    if (!cache)
        if (kyResourceManager* resources = kyResourceManager::instance())
            cache = resources->loadImage(u"gallery_placeholder.png");
    return cache.get();
}
