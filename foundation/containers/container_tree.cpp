#include "foundation/containers/container_tree.h"

#include <utility>

namespace kyContainer {

namespace {

TreeNode* minimum(TreeNode* x)
{
    while (x->left)
        x = x->left;
    return x;
}

TreeNode* maximum(TreeNode* x)
{
    while (x->right)
        x = x->right;
    return x;
}

bool isRed(const TreeNode* x) { return x && x->colour == treeRed; }

// A side of a node: &TreeNode::left or &TreeNode::right. The balancing
// steps come in mirror pairs; each is written once for a near and a far side.
using Side = TreeNode* TreeNode::*;

Side opposite(Side side) { return side == &TreeNode::left ? &TreeNode::right : &TreeNode::left; }

// Moves x down toward `toward`; its child on the other side takes its place.
void rotate(TreeNode* x, TreeNode*& root, Side toward)
{
    const Side other = opposite(toward);
    TreeNode* y = x->*other;
    x->*other = y->*toward;
    if (y->*toward)
        (y->*toward)->parent = x;
    y->parent = x->parent;
    if (x == root)
        root = y;
    else if (x == x->parent->*toward)
        x->parent->*toward = y;
    else
        x->parent->*other = y;
    y->*toward = x;
    x->parent = y;
}

void rebalanceAfterInsert(TreeNode* x, TreeNode*& root)
{
    while (x != root && x->parent->colour == treeRed) {
        TreeNode* parent = x->parent;
        TreeNode* grandparent = parent->parent;
        const Side near = parent == grandparent->left ? &TreeNode::left : &TreeNode::right;
        const Side far = opposite(near);
        TreeNode* uncle = grandparent->*far;
        if (isRed(uncle)) {
            parent->colour = treeBlack;
            uncle->colour = treeBlack;
            grandparent->colour = treeRed;
            x = grandparent;
        } else {
            if (x == parent->*far) {
                x = parent;
                rotate(x, root, near);
                parent = x->parent;
            }
            parent->colour = treeBlack;
            grandparent->colour = treeRed;
            rotate(grandparent, root, far);
        }
    }
    root->colour = treeBlack;
}

// Unlinks z, relinking its successor into its place when it has two
// children, and restores the balance.
void unlinkForErase(TreeNode* z, TreeNode*& root, TreeNode*& leftmost, TreeNode*& rightmost)
{
    TreeNode* y = z;
    TreeNode* x = nullptr;
    TreeNode* xParent = nullptr;
    if (!y->left) {
        x = y->right;
    } else if (!y->right) {
        x = y->left;
    } else {
        y = minimum(y->right);
        x = y->right;
    }
    if (y != z) {
        z->left->parent = y;
        y->left = z->left;
        if (y != z->right) {
            xParent = y->parent;
            if (x)
                x->parent = y->parent;
            y->parent->left = x;
            y->right = z->right;
            z->right->parent = y;
        } else {
            xParent = y;
        }
        if (root == z)
            root = y;
        else if (z->parent->left == z)
            z->parent->left = y;
        else
            z->parent->right = y;
        y->parent = z->parent;
        std::swap(y->colour, z->colour);
        y = z;  // y is now the position that left the tree
    } else {
        xParent = y->parent;
        if (x)
            x->parent = y->parent;
        if (root == z)
            root = x;
        else if (z->parent->left == z)
            z->parent->left = x;
        else
            z->parent->right = x;
        if (leftmost == z)
            leftmost = z->right ? minimum(x) : z->parent;
        if (rightmost == z)
            rightmost = z->left ? maximum(x) : z->parent;
    }
    if (y->colour == treeRed)
        return;
    while (x != root && !isRed(x)) {
        const Side near = x == xParent->left ? &TreeNode::left : &TreeNode::right;
        const Side far = opposite(near);
        TreeNode* w = xParent->*far;
        if (isRed(w)) {
            w->colour = treeBlack;
            xParent->colour = treeRed;
            rotate(xParent, root, near);
            w = xParent->*far;
        }
        if (!isRed(w->left) && !isRed(w->right)) {
            w->colour = treeRed;
            x = xParent;
            xParent = xParent->parent;
        } else {
            if (!isRed(w->*far)) {
                (w->*near)->colour = treeBlack;
                w->colour = treeRed;
                rotate(w, root, far);
                w = xParent->*far;
            }
            w->colour = xParent->colour;
            xParent->colour = treeBlack;
            if (w->*far)
                (w->*far)->colour = treeBlack;
            rotate(xParent, root, near);
            break;
        }
    }
    if (x)
        x->colour = treeBlack;
}

bool keyLess(const Tree& tree, const void* a, TreeNode* node) { return tree.traits->less(a, treeKey(tree, node)); }

bool nodeLess(const Tree& tree, TreeNode* node, const void* b) { return tree.traits->less(treeKey(tree, node), b); }

// Takes a node, fills it and links it below parent on the goLeft side, then
// rebalances. A caller passes goLeft false only after a compare with parent's
// key that rules out key ordering before it (the walk's last step went right,
// or a hint check found parent's key less than key, or key not less than it),
// so the side is not compared again here.
TreeNode* insertAt(Tree& tree, TreeNode* parent, bool goLeft, const void* key, const void* value)
{
    const TreeTraits* traits = tree.traits;
    TreeNode* z = static_cast<TreeNode*>(tree.pool.allocate());
    traits->copyKey(treeKey(tree, z), key);
    if (value && traits->copyValue)
        traits->copyValue(treeValue(tree, z), value);
    else if (traits->defaultValue)
        traits->defaultValue(treeValue(tree, z));

    TreeNode* header = treeHeader(tree);
    if (parent == header) {
        header->parent = z;
        header->left = z;
        header->right = z;
    } else if (goLeft) {
        parent->left = z;
        if (parent == header->left)
            header->left = z;
    } else {
        parent->right = z;
        if (parent == header->right)
            header->right = z;
    }
    z->left = nullptr;
    z->right = nullptr;
    z->parent = parent;
    z->colour = treeRed;
    rebalanceAfterInsert(z, header->parent);
    ++tree.size;
    return z;
}

// Destroys the node's key and value and gives it back to the pool.
void freeNode(Tree& tree, TreeNode* node)
{
    if (tree.traits->destroyKey)
        tree.traits->destroyKey(treeKey(tree, node));
    if (tree.traits->destroyValue)
        tree.traits->destroyValue(treeValue(tree, node));
    tree.pool.release(node);
}

bool equivalent(const Tree& tree, const void* key, TreeNode* node)
{
    return !keyLess(tree, key, node) && !nodeLess(tree, node, key);
}

}  // namespace

Tree::Tree(const TreeTraits* traits) : TreeNode{}, traits(traits), pool(traits->nodeSize, treeNodesPerBlock)
{
    treeInit(*this, traits);
}

// The pool frees its blocks after this, nodes and all: only nodes with a key
// or value to destroy, or a layout of its own for freeing them, need a walk.
Tree::~Tree()
{
    if (traits->destroyKey || traits->destroyValue || traits->eraseSubtree != &treeEraseSubtree)
        treeDestroyNodes(*this);
}

void treeInit(Tree& tree, const TreeTraits* traits)
{
    tree.left = &tree;
    tree.right = &tree;
    tree.parent = nullptr;
    tree.colour = treeRed;
    tree.size = 0;
    tree.traits = traits;
}

void treeInitCopy(Tree& tree, const Tree& other)
{
    treeInit(tree, other.traits);
    treeAssign(tree, other);
}

void treeAssign(Tree& tree, const Tree& other)
{
    if (&tree == &other)
        return;
    treeClear(tree);
    const bool hasValue = other.traits->copyValue != nullptr;
    for (TreeNode* n = treeBegin(other); n != treeEnd(other); n = treeNext(n))
        treeInsertMulti(tree, treeKey(other, n), hasValue ? treeValue(other, n) : nullptr);
}

void treeDestroyNodes(Tree& tree)
{
    if (tree.size > 0)
        tree.traits->eraseSubtree(tree, tree.parent);
}

void treeClear(Tree& tree)
{
    treeDestroyNodes(tree);
    tree.left = &tree;
    tree.right = &tree;
    tree.parent = nullptr;
    tree.size = 0;
}

TreeNode* treeNext(TreeNode* node)
{
    if (node->right)
        return minimum(node->right);
    TreeNode* y = node->parent;
    while (node == y->right) {
        node = y;
        y = y->parent;
    }
    // From the largest node the climb ends at the header, whose right link
    // points back down at that node.
    return node->right != y ? y : node;
}

TreeNode* treePrev(TreeNode* node)
{
    if (!node->parent)
        return node;  // the header of an empty tree
    if (node->colour == treeRed && node->parent->parent == node)
        return node->right;  // the header: the largest node
    if (node->left)
        return maximum(node->left);
    TreeNode* y = node->parent;
    while (node == y->left) {
        node = y;
        y = y->parent;
    }
    return y;
}

TreeNode* treeFind(const Tree& tree, const void* key)
{
    TreeNode* n = tree.traits->lowerBound(tree, key);
    if (n != treeEnd(tree) && !keyLess(tree, key, n))
        return n;
    return treeEnd(tree);
}

int treeCount(const Tree& tree, const void* key)
{
    TreeNode* first;
    TreeNode* last;
    treeEqualRange(tree, key, first, last);
    return treeDistance(first, last);
}

void treeEqualRange(const Tree& tree, const void* key, TreeNode*& first, TreeNode*& last)
{
    first = tree.traits->lowerBound(tree, key);
    last = tree.traits->upperBound(tree, key);
}

int treeDistance(TreeNode* first, TreeNode* last)
{
    int n = 0;
    for (; first != last; first = treeNext(first))
        ++n;
    return n;
}

TreeNode* treeInsertUnique(Tree& tree, const void* key, const void* value)
{
    TreeNode* parent;
    const bool goLeft = tree.traits->findInsertPosition(tree, key, parent);
    TreeNode* candidate = parent;
    if (goLeft) {
        if (parent == tree.left)
            return insertAt(tree, parent, goLeft, key, value);
        candidate = treePrev(parent);
    }
    if (!nodeLess(tree, candidate, key))
        return candidate;
    return insertAt(tree, parent, goLeft, key, value);
}

TreeNode* treeInsertMulti(Tree& tree, const void* key, const void* value)
{
    TreeNode* parent;
    const bool goLeft = tree.traits->findInsertPosition(tree, key, parent);
    return insertAt(tree, parent, goLeft, key, value);
}

TreeNode* treeInsertUniqueHint(Tree& tree, TreeNode* hint, const void* key, const void* value)
{
    TreeNode* header = treeHeader(tree);
    if (tree.size == 0)
        return treeInsertUnique(tree, key, value);
    if (hint == header) {
        if (nodeLess(tree, tree.right, key))
            return insertAt(tree, tree.right, false, key, value);
        return treeInsertUnique(tree, key, value);
    }
    if (equivalent(tree, key, hint))
        return hint;
    if (hint == tree.left) {
        if (keyLess(tree, key, hint))
            return insertAt(tree, hint, true, key, value);
    } else {
        TreeNode* before = treePrev(hint);
        if (nodeLess(tree, before, key) && keyLess(tree, key, hint))
            return before->right ? insertAt(tree, hint, true, key, value) : insertAt(tree, before, false, key, value);
    }
    TreeNode* after = treeNext(hint);
    if (nodeLess(tree, hint, key) && (after == header || keyLess(tree, key, after)))
        return hint->right ? insertAt(tree, after, true, key, value) : insertAt(tree, hint, false, key, value);
    return treeInsertUnique(tree, key, value);
}

TreeNode* treeInsertMultiHint(Tree& tree, TreeNode* hint, const void* key, const void* value)
{
    TreeNode* header = treeHeader(tree);
    if (tree.size == 0)
        return treeInsertMulti(tree, key, value);
    if (hint == header) {
        if (!keyLess(tree, key, tree.right))
            return insertAt(tree, tree.right, false, key, value);
        return treeInsertMulti(tree, key, value);
    }
    if (hint == tree.left) {
        if (!nodeLess(tree, hint, key))
            return insertAt(tree, hint, true, key, value);
    } else {
        TreeNode* before = treePrev(hint);
        if (!keyLess(tree, key, before) && !nodeLess(tree, hint, key))
            return before->right ? insertAt(tree, hint, true, key, value) : insertAt(tree, before, false, key, value);
    }
    TreeNode* after = treeNext(hint);
    if (!keyLess(tree, key, hint) && (after == header || !nodeLess(tree, after, key)))
        return hint->right ? insertAt(tree, after, true, key, value) : insertAt(tree, hint, false, key, value);
    return treeInsertMulti(tree, key, value);
}

void* mapIndex(Tree& tree, const void* key)
{
    TreeNode* n = tree.traits->lowerBound(tree, key);
    if (n == treeEnd(tree) || keyLess(tree, key, n))
        n = treeInsertUniqueHint(tree, n, key);
    return treeValue(tree, n);
}

void treeEraseNode(Tree& tree, TreeNode* node)
{
    unlinkForErase(node, tree.parent, tree.left, tree.right);
    freeNode(tree, node);
    --tree.size;
}

void treeEraseRange(Tree& tree, TreeNode* first, TreeNode* last)
{
    if (first == treeBegin(tree) && last == treeEnd(tree)) {
        treeClear(tree);
        return;
    }
    while (first != last) {
        TreeNode* next = treeNext(first);
        treeEraseNode(tree, first);
        first = next;
    }
}

int treeEraseKey(Tree& tree, const void* key)
{
    TreeNode* first;
    TreeNode* last;
    treeEqualRange(tree, key, first, last);
    const int n = treeDistance(first, last);
    treeEraseRange(tree, first, last);
    return n;
}

void treeSwap(Tree& tree, Tree& other)
{
    std::swap(tree.left, other.left);
    std::swap(tree.right, other.right);
    std::swap(tree.parent, other.parent);
    std::swap(tree.size, other.size);
    std::swap(tree.traits, other.traits);
    tree.pool.swap(other.pool);
    for (Tree* t : {&tree, &other}) {
        if (t->parent) {
            t->parent->parent = t;
        } else {
            t->left = t;
            t->right = t;
        }
    }
}

void treeEraseSubtree(Tree& tree, TreeNode* node)
{
    while (node) {
        treeEraseSubtree(tree, node->right);
        TreeNode* left = node->left;
        freeNode(tree, node);
        node = left;
    }
}

TreeNode* treeLowerBound(const Tree& tree, const void* key)
{
    TreeNode* y = treeEnd(tree);
    for (TreeNode* x = tree.parent; x;) {
        if (!nodeLess(tree, x, key)) {
            y = x;
            x = x->left;
        } else {
            x = x->right;
        }
    }
    return y;
}

TreeNode* treeUpperBound(const Tree& tree, const void* key)
{
    TreeNode* y = treeEnd(tree);
    for (TreeNode* x = tree.parent; x;) {
        if (keyLess(tree, key, x)) {
            y = x;
            x = x->left;
        } else {
            x = x->right;
        }
    }
    return y;
}

bool treeFindInsertPosition(const Tree& tree, const void* key, TreeNode*& parent)
{
    TreeNode* y = treeEnd(tree);
    bool goLeft = true;
    for (TreeNode* x = tree.parent; x;) {
        y = x;
        goLeft = keyLess(tree, key, x);
        x = goLeft ? x->left : x->right;
    }
    parent = y;
    return goLeft;
}

namespace {

// Black height of the subtree, or -1 when a rule is broken below it.
int checkSubtree(const Tree& tree, TreeNode* node, TreeNode* parent, int& count)
{
    if (!node)
        return 1;
    if (node->parent != parent)
        return -1;
    if (node->colour == treeRed && (isRed(node->left) || isRed(node->right)))
        return -1;
    if (node->left && nodeLess(tree, node, treeKey(tree, node->left)))
        return -1;
    if (node->right && nodeLess(tree, node->right, treeKey(tree, node)))
        return -1;
    ++count;
    const int left = checkSubtree(tree, node->left, node, count);
    const int right = checkSubtree(tree, node->right, node, count);
    if (left < 0 || right < 0 || left != right)
        return -1;
    return left + (node->colour == treeBlack ? 1 : 0);
}

}  // namespace

int treeCheckInvariants(const Tree& tree)
{
    TreeNode* header = treeHeader(tree);
    if (header->colour != treeRed)
        return -1;
    if (!tree.parent)
        return tree.size == 0 && tree.left == header && tree.right == header ? 0 : -1;
    if (tree.parent->colour != treeBlack || tree.left != minimum(tree.parent) || tree.right != maximum(tree.parent))
        return -1;
    int count = 0;
    const int height = checkSubtree(tree, tree.parent, header, count);
    if (count != tree.size)
        return -1;
    // In-order keys never decrease (the local checks above miss distant pairs).
    for (TreeNode* n = treeBegin(tree); treeNext(n) != header; n = treeNext(n))
        if (nodeLess(tree, treeNext(n), treeKey(tree, n)))
            return -1;
    return height;
}

}  // namespace kyContainer
