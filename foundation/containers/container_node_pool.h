#pragma once
// kyContainer::NodePool: a fixed-size block allocator for tree nodes and hash
// entries. Nodes come from heap blocks of nodesPerBlock slots; a released
// node goes onto a free list for the next allocate, and blocks go back to
// the heap only when the pool dies.

namespace kyContainer {

class NodePool {
public:
    // nodeSize is raised to the size of a pointer when smaller, so that a free
    // node can hold the free-list link.
    NodePool(int nodeSize, int nodesPerBlock);
    ~NodePool() { destroy(); }
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // Takes effect only while no node is handed out or free.
    void setBlockSize(int nodesPerBlock);
    void* allocate();
    // Null is ignored.
    void release(void* node);
    // Frees every block; the nodes' contents are not destroyed here.
    void destroy();
    void swap(NodePool& other);

    int liveCount() const { return m_live; }
    int freeCount() const { return m_freeCount; }
    int nodeSize() const { return m_nodeSize; }
    int blockCount() const;

private:
    struct Block;

    Block* m_blocks = nullptr;  // newest first
    void* m_freeList = nullptr;
    int m_nodeSize;
    int m_nodesPerBlock = 0;
    int m_blockBytes = 0;
    int m_live = 0;
    int m_freeCount = 0;
    bool m_flag = false;  // exchanged by swap, otherwise unused
};

}  // namespace kyContainer
