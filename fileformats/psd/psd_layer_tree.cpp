/*
 * Turns the flat list of layer records into a tree of groups, then into the list of layers an open
 * creates. psdLayerTree builds the tree with a stack of open groups; psdLayerUnits walks it and
 * asks psdGroupNeedsMerge at each group whether to descend or keep it whole. Nodes hold indexes
 * into the record list, so each call needs the same unchanged list the tree was built from.
 */
#include "fileformats/psd/psd_layer_tree.h"

#include "paintcore/ops/layer_blend_modes.h"

#include <cstring>

namespace {

// Section types of the "lsct" block: the records that open a group (shown
// open or closed in the writer's panel) and the divider that ends it.
constexpr std::uint32_t kOpenGroup = 1, kClosedGroup = 2, kGroupEnd = 3;

// Keys are four bytes without a terminator, so they are compared as one number. The casts to
// unsigned bytes keep a character above 127 from spreading its sign into the higher bits.
constexpr std::uint32_t fourCharacters(const char* key)
{
    return std::uint32_t(std::uint8_t(key[0])) << 24 | std::uint32_t(std::uint8_t(key[1])) << 16 |
           std::uint32_t(std::uint8_t(key[2])) << 8 | std::uint32_t(std::uint8_t(key[3]));
}

bool isHeader(const PsdLayerRecord& r) { return r.sectionType == kOpenGroup || r.sectionType == kClosedGroup; }

bool hidden(const PsdLayerRecord& r) { return (r.flags & 2) != 0; }

// The group's own key: the "lsct" block's when it has one (writers put
// pass-through only there), else the record's.
void groupKey(const PsdLayerRecord& header, char key[4])
{
    if (header.sectionBlendKey == 0) {
        std::memcpy(key, header.blendKey, 4);
        return;
    }
    // Highest byte first, the order fourCharacters packs: 0x70617373 becomes "pass".
    for (int i = 0; i < 4; ++i)
        key[i] = char(header.sectionBlendKey >> (24 - 8 * i) & 0xFFu);
}

// A hidden group drops its whole subtree. Empty layers are left out because they cannot overlap
// anything.
void visibleLeaves(const PsdLayerNode& group, const std::vector<PsdLayerRecord>& records,
                   std::vector<const PsdLayerRecord*>& leaves)
{
    for (const PsdLayerNode& member : group.members) {
        const PsdLayerRecord& r = records[std::size_t(member.record)];
        if (hidden(r))
            continue;
        if (member.group)
            visibleLeaves(member, records, leaves);
        else if (r.width > 0 && r.height > 0)
            leaves.push_back(&r);
    }
}

// A visible member, at any depth, that blends in another mode than Normal.
bool holdsOtherMode(const PsdLayerNode& group, const std::vector<PsdLayerRecord>& records)
{
    for (const PsdLayerNode& member : group.members) {
        const PsdLayerRecord& r = records[std::size_t(member.record)];
        if (hidden(r))
            continue;
        // A pass-through group counts as Normal here, so its members are still searched below.
        if (psdBlendModeOf(r, member.group) != int(paintcore::LayerBlendMode::Normal))
            return true;
        if (member.group && holdsOtherMode(member, records))
            return true;
    }
    return false;
}

bool overlap(const PsdLayerRecord& a, const PsdLayerRecord& b)
{
    // The comparisons are strict, so layers that merely touch do not overlap: a right edge of 10
    // against a left edge of 10 is no overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void collectUnits(const PsdLayerNode& group, const std::vector<PsdLayerRecord>& records, bool hiddenAround,
                  float opacityAround, std::vector<PsdLayerUnit>& units)
{
    for (const PsdLayerNode& member : group.members) {
        const PsdLayerRecord& r = records[std::size_t(member.record)];
        if (member.group && !psdGroupNeedsMerge(member, records)) {
            // Opacity multiplies down the nesting: groups at 204 and 128 give 0.8 x 0.502, about
            // 0.40.
            collectUnits(member, records, hiddenAround || hidden(r), opacityAround * float(r.opacity) / 255.0f, units);
            continue;
        }
        // The record's own hidden flag and opacity are not folded in; the unit carries only what
        // the flattened groups around it add.
        PsdLayerUnit unit;
        unit.record = member.record;
        unit.mergedGroup = member.group ? &member : nullptr;
        unit.hiddenByGroups = hiddenAround;
        unit.groupOpacity = opacityAround;
        units.push_back(unit);
    }
}

}  // namespace

PsdLayerNode psdLayerTree(const std::vector<PsdLayerRecord>& records)
{
    // The first entry stands for the document and is never popped. For divider, A, B, header, the
    // divider pushes a group, A and B join it, and the header at index 3 names it and moves it
    // into the document.
    std::vector<PsdLayerNode> open(1);
    // Groups nested deeper than this are flattened into the one around
    // them, so that a file cannot drive the walks over the tree as deep as
    // it likes.
    constexpr std::size_t kDeepest = 64;
    // Counts dividers skipped for depth, so that their headers are skipped too instead of closing
    // a group further out. With 64 groups open, the 65th divider is skipped and its members join
    // the 64th group.
    std::size_t flattened = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PsdLayerRecord& r = records[i];
        if (r.sectionType == kGroupEnd) {
            if (open.size() > kDeepest) {
                ++flattened;
                continue;
            }
            open.emplace_back();
            open.back().group = true;
        } else if (isHeader(r)) {
            if (flattened > 0) {
                --flattened;
                continue;
            }
            // Only the document is open, so this header has no group to close.
            if (open.size() < 2)
                continue;
            PsdLayerNode group = std::move(open.back());
            open.pop_back();
            group.record = int(i);
            open.back().members.push_back(std::move(group));
        } else {
            PsdLayerNode leaf;
            leaf.record = int(i);
            open.back().members.push_back(std::move(leaf));
        }
    }
    // Groups still open have no header and so no record index, which the walks need from every
    // member. They are dissolved from the innermost out; their members came after those of the
    // group around them, so appending keeps the order.
    while (open.size() > 1) {
        PsdLayerNode unclosed = std::move(open.back());
        open.pop_back();
        for (PsdLayerNode& member : unclosed.members)
            open.back().members.push_back(std::move(member));
    }
    return std::move(open.front());
}

bool psdGroupPassesThrough(const PsdLayerRecord& header)
{
    char key[4];
    groupKey(header, key);
    return fourCharacters(key) == fourCharacters("pass");
}

int psdBlendModeOf(const PsdLayerRecord& record, bool group)
{
    if (!group)
        return int(paintcore::LayerBlendModeOfPsdKey(record.blendKey).mode);
    // Pass-through is answered before the key lookup, for groups only.
    if (psdGroupPassesThrough(record))
        return int(paintcore::LayerBlendMode::Normal);
    char key[4];
    groupKey(record, key);
    return int(paintcore::LayerBlendModeOfPsdKey(key).mode);
}

bool psdGroupNeedsMerge(const PsdLayerNode& group, const std::vector<PsdLayerRecord>& records)
{
    const PsdLayerRecord& header = records[std::size_t(group.record)];
    if (!psdGroupPassesThrough(header) &&
        (psdBlendModeOf(header, true) != int(paintcore::LayerBlendMode::Normal) || holdsOtherMode(group, records)))
        return true;
    // At full opacity there is nothing to hand down to the members.
    if (header.opacity == 255)
        return false;
    // Opacity given to each member differs from opacity given to the group where members overlap.
    // Two opaque layers at half opacity each cover 0.5 + 0.25 = 0.75 of what lies below, while the
    // merged group covers 0.5.
    std::vector<const PsdLayerRecord*> leaves;
    visibleLeaves(group, records, leaves);
    for (std::size_t i = 0; i < leaves.size(); ++i)
        for (std::size_t j = i + 1; j < leaves.size(); ++j)
            if (overlap(*leaves[i], *leaves[j]))
                return true;
    return false;
}

std::vector<PsdLayerUnit> psdLayerUnits(const PsdLayerNode& document, const std::vector<PsdLayerRecord>& records)
{
    // Merged units point into the tree passed in, so it has to outlive the returned list and stay
    // unchanged.
    std::vector<PsdLayerUnit> units;
    collectUnits(document, records, false, 1.0f, units);
    return units;
}
