#include "foundation/containers/container_node_pool.h"
#include "foundation/containers/container_checked_blocks.h"

#include <cstddef>
#include <cstdlib>
#include <utility>

namespace kyContainer {

// A block starts with this header; the node slots follow at an offset that
// keeps them aligned for any node.
struct NodePool::Block {
    int handedOut;
    Block* older;
};

namespace {

// The header (an int padded to a pointer, and a pointer) rounded up to the
// strictest fundamental alignment.
constexpr int maxAlignment = static_cast<int>(alignof(std::max_align_t));
constexpr int headerBytes = (static_cast<int>(2 * sizeof(void*)) + maxAlignment - 1) / maxAlignment * maxAlignment;

char* slots(void* block) { return static_cast<char*>(block) + headerBytes; }

}  // namespace

NodePool::NodePool(int nodeSize, int nodesPerBlock)
    : m_nodeSize(nodeSize < static_cast<int>(sizeof(void*)) ? static_cast<int>(sizeof(void*)) : nodeSize)
{
    setBlockSize(nodesPerBlock);
}

static_assert(sizeof(NodePool*) * 2 >= sizeof(int) + sizeof(void*), "block header fits");

void NodePool::setBlockSize(int nodesPerBlock)
{
    if (m_live != 0 || m_freeCount != 0)
        return;
    m_nodesPerBlock = nodesPerBlock;
    m_blockBytes = nodesPerBlock * m_nodeSize + headerBytes;
}

void* NodePool::allocate()
{
    if (m_freeList) {
        void* node = m_freeList;
        m_freeList = *static_cast<void**>(node);
        ++m_live;
        --m_freeCount;
        return node;
    }
    if (!m_blocks || m_blocks->handedOut >= m_nodesPerBlock) {
        Block* block = static_cast<Block*>(checkedMalloc(static_cast<std::size_t>(m_blockBytes)));
        block->handedOut = 0;
        block->older = m_blocks;
        m_blocks = block;
    }
    void* node = slots(m_blocks) + static_cast<std::ptrdiff_t>(m_blocks->handedOut) * m_nodeSize;
    ++m_blocks->handedOut;
    ++m_live;
    return node;
}

void NodePool::release(void* node)
{
    if (!node)
        return;
    *static_cast<void**>(node) = m_freeList;
    m_freeList = node;
    --m_live;
    ++m_freeCount;
}

void NodePool::destroy()
{
    while (m_blocks) {
        Block* older = m_blocks->older;
        std::free(m_blocks);
        m_blocks = older;
    }
    m_freeList = nullptr;
    m_live = 0;
    m_freeCount = 0;
}

void NodePool::swap(NodePool& other)
{
    std::swap(m_blocks, other.m_blocks);
    std::swap(m_freeList, other.m_freeList);
    std::swap(m_nodeSize, other.m_nodeSize);
    std::swap(m_nodesPerBlock, other.m_nodesPerBlock);
    std::swap(m_blockBytes, other.m_blockBytes);
    std::swap(m_live, other.m_live);
    std::swap(m_freeCount, other.m_freeCount);
    std::swap(m_flag, other.m_flag);
}

int NodePool::blockCount() const
{
    int n = 0;
    for (const Block* block = m_blocks; block; block = block->older)
        ++n;
    return n;
}

}  // namespace kyContainer
