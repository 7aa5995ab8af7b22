#pragma once
// The works layouts of the gallery pane: a column of rows of five framed
// thumbnails (never lower than a minimum height) and the bar that shows the
// selected work's name, size and layer count. What they know of a work
// comes from the current data provider's cache entry, read through the
// gallery window controller. Coordinates are the toolkit's: y grows upwards.
#include "panes/framework/pan_layout_items.h"
#include "ui/layout.h"
#include "ui/rep.h"

#include <vector>

class ZnPanTextItem;

namespace galleryWorks {
const int kItemSide = 152;
const int kItemMargin = 1;
const int kEdgeMargin = 1;
const int kFrameBorder = 12;
const int kItemsPerLine = 5;
const int kLineWidth = kItemsPerLine * (kItemSide + 2 * kItemMargin) - (kItemMargin - kEdgeMargin) * 2;
const int kLineHeight = kItemSide + 2 * kItemMargin;
const int kThumbnailSide = kItemSide - 2 * kFrameBorder;
// The path of a cell that shows no work.
extern const char16_t* const kPlaceholderPath;
}  // namespace galleryWorks

// The representation of a cell's thumbnail: the framed picture of each state,
// made the first time that state is drawn.
class ZnWorksItemBgRep : public kyUI::GenericLayoutItemRep {
public:
    ZnWorksItemBgRep(const std::string& name, ilImage* thumbnail);
    ~ZnWorksItemBgRep() override;

    void setPath(const kyString::IString& path) { m_path = path; }
    const kyString::IString& path() const { return m_path; }
    void setThumbnail(ilImage* thumbnail) { m_thumbnail = thumbnail; }
    ilImage* thumbnail() const { return m_thumbnail.get(); }

    void reset() override;
    // State 3 has no frame; a missing state falls back to state 0.
    kyUI::Image* stateImage() const override;

private:
    kyString::IString m_path;
    mutable ilImageRef m_thumbnail;
    mutable ky::RefPtr<kyUI::Image> m_framed[4];
};

// One 152 x 152 cell for one work.
class ZnWorksItemLayout : public kyUI::WindowLayout {
public:
    ZnWorksItemLayout(const std::string& name, const kyString::IString& path);
    ~ZnWorksItemLayout() override;

    const kyString::IString& path() const { return m_path; }
    void setPath(const kyString::IString& path) { m_path = path; }
    void clear();
    // False without a thumbnail rep or when it already is in that state.
    bool setState(int state);
    // Shows the cache entry of the path; nothing changes without one.
    void refresh();
    kyUI::WindowLayout* thumbnailItem() const { return m_thumbnailItem; }

private:
    kyString::IString m_path;
    kyUI::WindowLayout* m_thumbnailItem;
};

// One row of five cells.
class ZnWorksLineLayout : public kyUI::WindowLayout {
public:
    ZnWorksLineLayout(const std::string& name, const std::vector<kyString::IString>& paths);
    ~ZnWorksLineLayout() override;

    ZnWorksItemLayout* addItem(const std::string& name, const kyString::IString& path);
    // Shows the first paths.size() cells with those paths, hides the rest.
    void setItems(const std::vector<kyString::IString>& paths);
    void clear();
    ZnWorksItemLayout* findItem(const kyString::IString& path) const;
    const std::vector<ZnWorksItemLayout*>& items() const { return m_items; }

private:
    std::vector<ZnWorksItemLayout*> m_items;
};

// The column of rows; a placeholder item below them fills it up to the
// minimum height, so the first row is always at the top.
class ZnWorksLineGroupLayout : public kyUI::WindowLayout {
public:
    ZnWorksLineGroupLayout(const std::string& name, const std::vector<kyString::IString>& paths, int minimumHeight);
    ~ZnWorksLineGroupLayout() override;

    static int lineWidth() { return galleryWorks::kLineWidth; }
    int visibleLineCount() const;
    int contentHeight() const { return galleryWorks::kLineHeight * visibleLineCount(); }
    int height() const;
    void clear();
    // Reuses the lines (adding any needed) and refreshes the listed cells.
    void setItems(const std::vector<kyString::IString>& paths);
    void relayout();
    ZnWorksItemLayout* findItem(const kyString::IString& path) const;
    void refreshItem(const kyString::IString& path);

    const std::vector<ZnWorksLineLayout*>& lines() const { return m_lines; }
    kyUI::WindowLayoutItem* placeholder() const { return m_placeholder; }

private:
    void addLine(const std::vector<kyString::IString>& batch);
    void removePlaceholder();
    void ensurePlaceholder();

    std::vector<ZnWorksLineLayout*> m_lines;
    int m_minimumHeight;
    kyUI::WindowLayoutItem* m_placeholder = nullptr;
};

// The bar with the selected work's name and its size and layer count.
class ZnWorksItemInfoLayout : public kyUI::WindowLayout {
public:
    explicit ZnWorksItemInfoLayout(const std::string& name);
    ~ZnWorksItemInfoLayout() override;

    void showPath(const kyString::IString& path);
    void clear();
    static kyString::IString layersLabel();

    ZnPanTextItem* fileNameText() const { return m_fileNameText; }
    ZnPanTextItem* sizeAndLayersText() const { return m_sizeAndLayersText; }

private:
    kyString::IString m_shownPath;
    bool m_geometrySet = false;
    ZnPanTextItem* m_fileNameText;
    ZnPanTextItem* m_sizeAndLayersText;
};

bool isWorksItem(kyUI::WindowLayoutItem* item);
// Loaded once for scale 2 and once for every other scale.
ilImage* galleryPlaceholderImage(float scale);
