#pragma once
// kyContainer::Tree: an ordered red-black tree over raw node memory that
// serves as set, multiset, map and multimap for every key type, driven by a
// TreeTraits record. Nodes come from the tree's own NodePool, 10 per block.
//
// The tree record begins with its header node: left is the smallest node,
// right the largest, parent the root. The header is also the end position,
// so a Tree must not be moved in memory while initialised (use treeSwap).

#include "foundation/containers/container_node_pool.h"
#include "foundation/containers/container_traits.h"

namespace kyContainer {

constexpr int treeRed = 1;
constexpr int treeBlack = 0;

struct TreeNode {
    TreeNode* left;
    TreeNode* right;
    TreeNode* parent;
    int colour;
};

struct Tree;
void treeDestroyNodes(Tree& tree);

using KeyLessFn = bool (*)(const void* a, const void* b);

// The record of a key and value type. The four walks at the end are
// type-specific searches that the typed wrapper supplies; they behave
// exactly like the generic ones below (treeLowerBound …).
struct TreeTraits {
    int nodeSize;  // the four link words included
    int keyOffset;
    int valueOffset;  // sets: no mapped value
    KeyLessFn less;
    CopyFn copyKey;
    CopyFn copyValue;
    ConstructFn defaultValue;  // null for sets
    DestroyFn destroyKey;      // null when nothing is to be done
    DestroyFn destroyValue;    // null when nothing is to be done
    // Frees a whole subtree (treeEraseSubtree does it generically).
    void (*eraseSubtree)(Tree& tree, TreeNode* node);
    // The first node whose key is not less than key, or the header.
    TreeNode* (*lowerBound)(const Tree& tree, const void* key);
    // The first node whose key is greater than key, or the header.
    TreeNode* (*upperBound)(const Tree& tree, const void* key);
    // Walks from the root (left when key is less, right otherwise) to a
    // missing child: parent is the last node visited (the header when
    // empty); returns whether the last step went left (true when empty).
    bool (*findInsertPosition)(const Tree& tree, const void* key, TreeNode*& parent);
};

struct Tree : TreeNode {
    int size = 0;
    const TreeTraits* traits;
    NodePool pool;

    // Constructs the pool and the empty header.
    explicit Tree(const TreeTraits* traits);
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
};

constexpr int treeNodesPerBlock = 10;

// Construction and destruction.
void treeInit(Tree& tree, const TreeTraits* traits);
void treeInitCopy(Tree& tree, const Tree& other);
void treeAssign(Tree& tree, const Tree& other);
void treeDestroyNodes(Tree& tree);
void treeClear(Tree& tree);

// Positions.
inline TreeNode* treeHeader(const Tree& tree) { return const_cast<Tree*>(&tree); }
inline TreeNode* treeBegin(const Tree& tree) { return tree.left; }
inline TreeNode* treeEnd(const Tree& tree) { return treeHeader(tree); }
TreeNode* treeNext(TreeNode* node);
TreeNode* treePrev(TreeNode* node);
inline void* treeKey(const Tree& tree, TreeNode* node)
{
    return reinterpret_cast<char*>(node) + tree.traits->keyOffset;
}
inline void* treeValue(const Tree& tree, TreeNode* node)
{
    return reinterpret_cast<char*>(node) + tree.traits->valueOffset;
}

// Searches.
TreeNode* treeFind(const Tree& tree, const void* key);
int treeCount(const Tree& tree, const void* key);
void treeEqualRange(const Tree& tree, const void* key, TreeNode*& first, TreeNode*& last);
int treeDistance(TreeNode* first, TreeNode* last);

// Insertion. A null value default-constructs the mapped value (when the
// traits have one). The unique forms return the existing node, unchanged,
// when an equivalent key is present.
TreeNode* treeInsertUnique(Tree& tree, const void* key, const void* value = nullptr);
// After every node with an equivalent key.
TreeNode* treeInsertMulti(Tree& tree, const void* key, const void* value = nullptr);
// Constant time when key belongs right next to hint; otherwise as above.
TreeNode* treeInsertUniqueHint(Tree& tree, TreeNode* hint, const void* key, const void* value = nullptr);
TreeNode* treeInsertMultiHint(Tree& tree, TreeNode* hint, const void* key, const void* value = nullptr);
// Map subscript: the mapped value of key, inserted with a default value
// when missing.
void* mapIndex(Tree& tree, const void* key);

// Removal. Other nodes keep their addresses.
void treeEraseNode(Tree& tree, TreeNode* node);
void treeEraseRange(Tree& tree, TreeNode* first, TreeNode* last);
int treeEraseKey(Tree& tree, const void* key);
void treeSwap(Tree& tree, Tree& other);

// The generic forms of the traits' walks, for records that have no
// type-specific ones.
void treeEraseSubtree(Tree& tree, TreeNode* node);
TreeNode* treeLowerBound(const Tree& tree, const void* key);
TreeNode* treeUpperBound(const Tree& tree, const void* key);
bool treeFindInsertPosition(const Tree& tree, const void* key, TreeNode*& parent);

// Checks the red-black rules, parent links, order, size and the cached
// ends; for tests. Returns the black height, or -1 when a rule is broken.
int treeCheckInvariants(const Tree& tree);

}  // namespace kyContainer
