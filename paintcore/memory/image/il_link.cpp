#include "paintcore/memory/image/il_link.h"

#include <mutex>

namespace {

// Every live link, kept in one process-wide list.
ilLink* gFirstLink = nullptr;
int gLinkCount = 0;
// Images are made and dropped on worker threads too (document and thumbnail
// loaders): the registry of live links changes only under this lock.
std::mutex gRegistryLock;

uint32_t gTraceFlags = 0;
void ignoreTrace(ilLink*, char, int) {}
ilLink::TraceHook gTraceHook = ignoreTrace;

}  // namespace

const ilClassInfo ilLink::classInfo = {"ilLink", nullptr};

// ---- ilLinkList ----

ilLinkList::ilLinkList() { head.next = head.prev = &head; }

int ilLinkList::append(ilLinkNode* node)
{
    node->prev = head.prev;
    node->next = &head;
    head.prev->next = node;
    head.prev = node;
    return ++nodeCount;
}

int ilLinkList::insertAt(int index, ilLinkNode* node)
{
    if (index >= nodeCount)
        return append(node);
    ilLinkNode* before = at(index < 0 ? 0 : index);
    node->next = before;
    node->prev = before->prev;
    before->prev->next = node;
    before->prev = node;
    if (cursorIndex >= index)
        ++cursorIndex;
    return ++nodeCount;
}

void ilLinkList::remove(ilLinkNode* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = nullptr;
    --nodeCount;
    cursorIndex = -1;
    cursor = nullptr;
}

void ilLinkList::removeAt(int index)
{
    if (ilLinkNode* node = at(index))
        remove(node);
}

ilLinkNode* ilLinkList::at(int index)
{
    if (index < 0 || index >= nodeCount)
        return nullptr;
    if (index == 0)
        return head.next;
    if (index == nodeCount - 1)
        return head.prev;
    if (index == cursorIndex)
        return cursor;
    if (cursorIndex < 0) {
        cursorIndex = 0;
        cursor = head.next;
    }
    const int c = cursorIndex;
    ilLinkNode* node;
    if (index < c) {
        if (index < c - index) {
            node = head.next;
            for (int i = 0; i < index; ++i)
                node = node->next;
        } else {
            node = cursor;
            for (int i = 0; i < c - index; ++i)
                node = node->prev;
        }
    } else {
        if (nodeCount - 1 - index <= index - c) {
            node = head.prev;
            for (int i = 0; i < nodeCount - 1 - index; ++i)
                node = node->prev;
        } else {
            node = cursor;
            for (int i = 0; i < index - c; ++i)
                node = node->next;
        }
    }
    cursor = node;
    cursorIndex = index;
    return node;
}

// ---- ilLink ----

ilLink::ilLink()
{
    std::lock_guard<std::mutex> held(gRegistryLock);
    traceFlags = gTraceFlags;
    registryNext = gFirstLink;
    if (gFirstLink)
        gFirstLink->registryPrev = this;
    gFirstLink = this;
    ++gLinkCount;
}

ilLink::~ilLink()
{
    deleteDisposableOutputs(true);
    while (ilLinkNode* node = outputs.first()) {
        if (node->image)
            node->image->removeInputImage(this);
        else
            removeOutput(nullptr);
        // An output that does not list this link as input leaves the list here.
        if (outputs.first() == node) {
            outputs.remove(node);
            delete node;
        }
    }
    while (ilLinkNode* node = inputs.first()) {
        if (node->image) {
            removeInputImage(node->image);
        } else {
            inputs.remove(node);
            delete node;
        }
    }
    if (traceFlags & 1)
        trace('d');
    std::lock_guard<std::mutex> held(gRegistryLock);
    if (registryPrev)
        registryPrev->registryNext = registryNext;
    else
        gFirstLink = registryNext;
    if (registryNext)
        registryNext->registryPrev = registryPrev;
    --gLinkCount;
}

int ilLink::liveLinkCount()
{
    std::lock_guard<std::mutex> held(gRegistryLock);
    return gLinkCount;
}

void ilLink::setTraceFlags(uint32_t flags, bool applyToExistingLinks)
{
    std::lock_guard<std::mutex> held(gRegistryLock);
    gTraceFlags = flags;
    if (applyToExistingLinks)
        for (ilLink* link = gFirstLink; link; link = link->registryNext)
            link->traceFlags = flags;
}

void ilLink::setTraceHook(TraceHook hook) { gTraceHook = hook ? hook : ignoreTrace; }

void ilLink::trace(char event) { gTraceHook(this, event, 0); }

int ilLink::isDerivedFromChain(const ilClassInfo* own, const ilClassInfo* record) const
{
    int position = 1;
    for (const ilClassInfo* r = own; r; r = r->parent, ++position)
        if (r == record)
            return position;
    return 0;
}

const char* ilLink::classIdAt(const ilClassInfo* own, int n) const
{
    const ilClassInfo* r = own;
    for (int i = 0; r && i < n; ++i)
        r = r->parent;
    return r ? r->id : nullptr;
}

int ilLink::isDerivedFrom(const ilClassInfo* record) const { return isDerivedFromChain(&classInfo, record); }

const char* ilLink::getClassIdAt(int n) const { return classIdAt(&classInfo, n); }

void ilLink::resetAttributes() { deleteDisposableOutputs(false); }

ilLinkNode* ilLink::findInputNode(int key) const
{
    for (ilLinkNode* n = inputs.first(); n && n != const_cast<ilLinkList&>(inputs).end(); n = n->next)
        if (n->key == key)
            return n;
    return nullptr;
}

ilLinkNode* ilLink::findInputImageNode(ilLink* image) const
{
    for (ilLinkNode* n = inputs.first(); n && n != const_cast<ilLinkList&>(inputs).end(); n = n->next)
        if (n->image == image)
            return n;
    return nullptr;
}

int ilLink::setInput(ilLink* image, int key)
{
    ilLinkNode* node = findInputNode(key);
    if (node) {
        if (node->image == image)
            return 0;
        if (node->image)
            node->image->removeOutput(this);
        node->image = image;
    } else {
        node = new ilLinkNode;
        node->image = image;
        node->key = key;
        inputs.append(node);
    }
    joinOutputsOf(image);
    return markDirty(1);
}

int ilLink::addInput(ilLink* image)
{
    auto* node = new ilLinkNode;
    node->image = image;
    inputs.append(node);
    joinOutputsOf(image);
    return markDirty(1);
}

void ilLink::dropInputNode(ilLinkNode* node)
{
    inputs.remove(node);
    if (node->image)
        node->image->removeOutput(this);
    delete node;
}

int ilLink::removeInput(int key)
{
    ilLinkNode* node = findInputNode(key);
    if (!node)
        return 25;
    dropInputNode(node);
    return markDirty(1);
}

int ilLink::removeInputImage(ilLink* image)
{
    ilLinkNode* node = findInputImageNode(image);
    if (!node)
        return 25;
    dropInputNode(node);
    return markDirty(1);
}

void ilLink::joinOutputsOf(ilLink* image)
{
    if (!image)
        return;
    auto* out = new ilLinkNode;
    out->image = this;
    image->outputs.append(out);
}

void ilLink::removeOutput(ilLink* image)
{
    for (ilLinkNode* n = outputs.first(); n && n != outputs.end(); n = n->next)
        if (n->image == image) {
            outputs.remove(n);
            delete n;
            return;
        }
}

ilLink* ilLink::getInput(int key) const
{
    ilLinkNode* node = findInputNode(key);
    return node ? node->image : nullptr;
}

ilLink* ilLink::resolveInput(int key) const { return effectiveInput(getInput(key)); }

ilLink* ilLink::effectiveInput(ilLink* image) const
{
    if (direct || !image || image->active)
        return image;
    return image->resolveInput(image->bypassKey);
}

ilLink* ilLink::getOutput(int index)
{
    ilLinkNode* node = outputs.at(index);
    return node ? node->image : nullptr;
}

ilLink* ilLink::findOutputByKey(int key) const
{
    for (ilLinkNode* n = outputs.first(); n && n != const_cast<ilLinkList&>(outputs).end(); n = n->next)
        if (n->image && n->image->outputKey == key)
            return n->image;
    return nullptr;
}

int ilLink::getMinInputKey() const
{
    int best = -1;
    for (ilLinkNode* n = inputs.first(); n && n != const_cast<ilLinkList&>(inputs).end(); n = n->next)
        if (best == -1 || n->key < best)
            best = n->key;
    return best;
}

int ilLink::getMaxInputKey() const
{
    int best = -1;
    for (ilLinkNode* n = inputs.first(); n && n != const_cast<ilLinkList&>(inputs).end(); n = n->next)
        if (n->key > best)
            best = n->key;
    return best;
}

void ilLink::setOutputKey(int key, bool directFlag)
{
    outputKey = key;
    direct = directFlag;
    ilLink* input = getInput(0);
    if (!input)
        return;
    // One derived image per key: older ones with the same key go.
    for (int i = 0; i < input->outputs.count();) {
        ilLink* other = input->getOutput(i);
        if (other && other != this && other->outputKey == key)
            delete other;
        else
            ++i;
    }
}

int ilLink::setActive(bool flag)
{
    if (flag == active)
        return 0;
    if (!(settableMask & 2))
        return 0;
    active = flag;
    if (flag)
        refresh();
    return markDirty(0x40000002u);
}

void ilLink::setBypassKey(int key)
{
    if (key == bypassKey)
        return;
    bypassKey = key;
    if (!active)
        markDirty(kQuiet);
}

void ilLink::deleteDisposableOutputs(bool all)
{
    for (int i = 0; i < outputs.count();) {
        ilLink* out = getOutput(i);
        if (out && out->outputKey != -1 && (all || (out->disposable && !(out->pendingChanges & kRefreshRunning))))
            delete out;
        else
            ++i;
    }
}

int ilLink::markDirty(uint32_t bits)
{
    if (bits == 0)
        return 0;
    uint32_t working = bits;
    const bool doNotPassOn = (bits & kDoNotPassOn) != 0;
    const bool quiet = (bits & kQuiet) != 0;
    if (doNotPassOn || quiet) {
        working &= 0x9FFFFFFFu;
        if (working == 0)
            working = 1;
    }
    if (working & ~settableMask)
        return 29;
    allChanges |= working;
    if (!quiet) {
        if (pendingChanges == 0)
            resetHook();
        pendingChanges |= working;
    } else if ((traceFlags & 2) && pendingChanges == 0) {
        trace('a');
    }
    if (((pendingChanges & kPassedOn) && active) || doNotPassOn || (pendingChanges & kRefreshRunning))
        return 0;
    if (pendingChanges != 0)
        pendingChanges |= kPassedOn;
    for (int i = 0; i < outputs.count(); ++i) {
        ilLink* out = getOutput(i);
        if (!out || (out->direct && working == 2))
            continue;
        out->markDirty(1);
    }
    return 0;
}

void ilLink::refreshPending()
{
    pendingChanges |= kRefreshRunning;
    int deepest = -1;
    for (ilLinkNode* n = inputs.first(); n && n != inputs.end(); n = n->next) {
        ilLink* input = effectiveInput(n->image);
        if (!input)
            continue;
        input->refresh();
        if (input->depth > deepest)
            deepest = input->depth;
    }
    depth = deepest < 0 ? 0 : deepest + 1;
    resetAttributes();
    pendingChanges = 0;
    if (traceFlags & 3) {
        if (settableMask & kFirstRefreshPending)
            trace('i');
        else if (traceFlags & 2)
            trace('a');
    }
    settableMask &= ~kFirstRefreshPending;
}

int ilLink::getDepth()
{
    refresh();
    return depth;
}
