#pragma once
// The layer records of a Photoshop document as the tree of groups they
// describe, and the layers an open makes of it. A group whose flattening
// into its members shows the same picture is flattened (its visibility and
// opacity go to the members); a group where flattening would change the
// picture becomes one layer of its members merged: an isolated group (any
// mode but pass-through) in another mode than Normal or holding a member of
// another mode, or a group below full opacity whose members overlap.
#include "fileformats/psd/psd_stream.h"

#include <vector>

struct PsdLayerNode {
    // The pixel record, or the group's header record; -1 for the document.
    int record = -1;
    bool group = false;
    // Bottom first.
    std::vector<PsdLayerNode> members;
};

// Records run from the bottom of the stack up: a group's divider, its
// members, then its header. A divider without a header lets its members
// join the group around it; a header without a divider holds nothing.
PsdLayerNode psdLayerTree(const std::vector<PsdLayerRecord>& records);

// The group composites its members straight onto what lies below.
bool psdGroupPassesThrough(const PsdLayerRecord& header);
// The paint core's mode of a pixel record or a group (a pass-through group
// merged into one layer is Normal).
int psdBlendModeOf(const PsdLayerRecord& record, bool group);

bool psdGroupNeedsMerge(const PsdLayerNode& group, const std::vector<PsdLayerRecord>& records);

// One layer of the open, bottom first: a pixel record, or a group merged
// whole (mergedGroup set, record its header). The groups flattened around
// it hide it or multiply its opacity.
struct PsdLayerUnit {
    int record = -1;
    const PsdLayerNode* mergedGroup = nullptr;
    bool hiddenByGroups = false;
    float groupOpacity = 1.0f;
};

std::vector<PsdLayerUnit> psdLayerUnits(const PsdLayerNode& document, const std::vector<PsdLayerRecord>& records);
