#pragma once

// The root of the il image graph: every image keeps the images it takes as
// inputs and the images that use it (its outputs). A change marks an image,
// the mark spreads to its users, and each image brings its derived attributes
// up to date lazily, at its next refresh.

#include <cstdint>

class ilLink;

// Class identity: one static record per class, naming its base's record.
struct ilClassInfo {
    const char* id;
    const ilClassInfo* parent;
};

struct ilLinkNode {
    ilLinkNode* next = nullptr;
    ilLinkNode* prev = nullptr;
    ilLink* image = nullptr;
    int32_t key = 0;
};

// Circular doubly linked list with a cached cursor for indexed access.
class ilLinkList {
public:
    ilLinkList();
    ilLinkList(const ilLinkList&) = delete;
    ilLinkList& operator=(const ilLinkList&) = delete;

    int append(ilLinkNode* node);
    int insertAt(int index, ilLinkNode* node);
    int insertAfter(int index, ilLinkNode* node) { return insertAt(index + 1, node); }
    void remove(ilLinkNode* node);
    void removeAt(int index);
    ilLinkNode* at(int index);
    int count() const { return nodeCount; }
    ilLinkNode* first() const { return head.next == &head ? nullptr : head.next; }
    ilLinkNode* end() { return &head; }

private:
    ilLinkNode head;
    ilLinkNode* cursor = nullptr;
    int cursorIndex = -1;
    int nodeCount = 0;
};

class ilLink {
public:
    // Change bits with a meaning of their own.
    static constexpr uint32_t kDoNotPassOn = 0x20000000u;
    static constexpr uint32_t kQuiet = 0x40000000u;  // the data changed, not the attributes
    static constexpr uint32_t kPassedOn = 0x40000000u;
    static constexpr uint32_t kRefreshRunning = 0x80000000u;
    static constexpr uint32_t kFirstRefreshPending = 0x80000000u;

    ilLink();
    ilLink(const ilLink&) = delete;
    ilLink& operator=(const ilLink&) = delete;

    virtual int isDerivedFrom(const ilClassInfo* record) const;
    virtual const char* getClassIdAt(int n) const;
    virtual ~ilLink();
    virtual void resetAttributes();
    virtual void resetHook() {}
    virtual const char* getClassName() const { return "Link"; }

    static const ilClassInfo classInfo;

    int setInput(ilLink* image, int key);
    int addInput(ilLink* image);
    int removeInput(int key);
    int removeInputImage(ilLink* image);
    void removeOutput(ilLink* image);
    ilLink* getInput(int key) const;
    ilLink* resolveInput(int key) const;
    ilLink* effectiveInput(ilLink* image) const;
    ilLink* getOutput(int index);
    ilLink* findOutputByKey(int key) const;
    int getMinInputKey() const;
    int getMaxInputKey() const;
    void setOutputKey(int key, bool directFlag);
    int setActive(bool flag);
    void setBypassKey(int key);
    void deleteDisposableOutputs(bool all);
    int markDirty(uint32_t bits);
    // Brings the attributes up to date when changes are pending; the status.
    // Inline, as every attribute getter of an image calls it.
    int refresh()
    {
        if ((pendingChanges & 0x3FFFFFFFu) && !(pendingChanges & kRefreshRunning))
            refreshPending();
        return status;
    }
    int getDepth();

    int getInputCountRaw() const { return inputs.count(); }
    int getOutputCount() const { return outputs.count(); }
    int getBypassKey() const { return bypassKey; }
    bool isActive() const { return active; }
    bool isDisposable() const { return disposable; }
    void setDisposable(bool flag) { disposable = flag; }
    int getOutputKey() const { return outputKey; }
    bool firstRefreshPending() const { return (settableMask & kFirstRefreshPending) != 0; }
    uint32_t getPendingChanges() const { return pendingChanges & ~(kPassedOn | kRefreshRunning); }
    uint32_t getAllChanges() const { return allChanges; }
    uint32_t getSettableMask() const { return settableMask; }
    int getStatus() const { return status; }

    // Number of live links in the process, for leak checks.
    static int liveLinkCount();

    // Tracing: bit 0 or 1 traces the first refresh, bit 0 destruction, bit 1
    // attribute changes. New links copy the process-wide flags; the hook gets
    // 'i' (first refresh), 'a' (attributes changed) or 'd' (destroyed).
    using TraceHook = void (*)(ilLink* link, char event, int argument);
    static void setTraceFlags(uint32_t flags, bool applyToExistingLinks);
    static void setTraceHook(TraceHook hook);
    uint32_t getTraceFlags() const { return traceFlags; }

protected:
    int isDerivedFromChain(const ilClassInfo* own, const ilClassInfo* record) const;
    const char* classIdAt(const ilClassInfo* own, int n) const;
    // The link part of attribute derivation; images call it last.
    void reset() {}

    int32_t status = 0;
    int32_t depth = 0;
    ilLinkList inputs;
    ilLinkList outputs;
    uint32_t pendingChanges = 1;
    uint32_t allChanges = 0;
    uint32_t settableMask = 0x80000003u;
    int32_t bypassKey = 0;
    bool active = true;
    bool direct = false;
    bool disposable = false;
    int32_t outputKey = -1;
    uint32_t traceFlags = 0;

private:
    void refreshPending();
    void trace(char event);

    ilLinkNode* findInputNode(int key) const;
    ilLinkNode* findInputImageNode(ilLink* image) const;
    void dropInputNode(ilLinkNode* node);
    // Lists this link among the outputs of its new input (nothing for none).
    void joinOutputsOf(ilLink* image);

    ilLink* registryPrev = nullptr;
    ilLink* registryNext = nullptr;
};
