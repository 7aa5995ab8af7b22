#include "foundation/containers/container_node_pool.h"
#include "foundation/containers/container_checked_blocks.h"

#include <cstddef>
#include <cstdlib>
#include <utility>

namespace kyContainer {

NodePool::NodePool(int nodeSize, int nodesPerBlock)
    : m_nodeSize(nodeSize < static_cast<int>(sizeof(void*)) ? static_cast<int>(sizeof(void*)) : nodeSize)
{
    setBlockSize(nodesPerBlock);
}

void NodePool::setBlockSize(int nodesPerBlock)
{
    if (m_live != 0 || m_freeCount != 0)
        return;
    m_nodesPerBlock = nodesPerBlock;
    m_blockBytes = nodesPerBlock * m_nodeSize + headerBytes;
}

void NodePool::addBlock()
{
    Block* block = static_cast<Block*>(checkedMalloc(static_cast<std::size_t>(m_blockBytes)));
    block->handedOut = 0;
    block->older = m_blocks;
    m_blocks = block;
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
