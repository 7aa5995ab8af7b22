#pragma once
// kyContainer::NodePool: a fixed-size block allocator for tree nodes and hash
// entries. Nodes come from heap blocks of nodesPerBlock slots; a released
// node goes onto a free list for the next allocate, and blocks go back to
// the heap only when the pool dies.

#include <cstddef>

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
    // Inline: a tree or table takes a node on every insert, and the common
    // cases (a freed node, or the next slot of the newest block) are a few
    // loads and stores. Only a full block goes out of line.
    void* allocate()
    {
        if (m_freeList) {
            void* node = m_freeList;
            m_freeList = *static_cast<void**>(node);
            ++m_live;
            --m_freeCount;
            return node;
        }
        if (!m_blocks || m_blocks->handedOut >= m_nodesPerBlock)
            addBlock();
        void* node = reinterpret_cast<char*>(m_blocks) + headerBytes +
                     static_cast<std::ptrdiff_t>(m_blocks->handedOut) * m_nodeSize;
        ++m_blocks->handedOut;
        ++m_live;
        return node;
    }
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
    // A block starts with this header; the node slots follow at an offset
    // that keeps them aligned for any node.
    struct Block {
        int handedOut;
        Block* older;
    };
    // The header rounded up to the strictest fundamental alignment.
    static constexpr int maxAlignment = static_cast<int>(alignof(std::max_align_t));
    static constexpr int headerBytes =
        (static_cast<int>(sizeof(Block)) + maxAlignment - 1) / maxAlignment * maxAlignment;

    // Makes a new, empty block the newest.
    void addBlock();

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
