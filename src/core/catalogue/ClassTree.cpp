/*
 * Holds the in-memory class tree under a fixed root node and reports each change to an optional
 * listener, with an about-to call before the change and a done call after it. Nodes are owned by
 * their parent's children vector; each node keeps a parent pointer and its row index, which append
 * and remove keep in step. findNode walks down from the root, at each level going into the child
 * whose key begins the sought key.
 */
#include "ClassTree.h"

#include "ClassKeys.h"

using namespace Qt::StringLiterals;

namespace tarvo {

ClassTree::ClassTree()
{
    m_root.key = ClassKeys::kRootKey.toString();
    m_root.name = u"中图分类简表"_s;
}

ClassNode *ClassTree::findNode(QStringView key)
{
    if (key == ClassKeys::kRootKey)
        return &m_root;
    // An empty key matches no node, only the root's own key finds the root.
    if (key.isEmpty())
        return nullptr;
    ClassNode *current = &m_root;
    // Ends either on a child whose key equals the sought one, or at a level where no child's key
    // begins it.
    for (;;) {
        ClassNode *next = nullptr;
        for (const auto &child : current->children) {
            if (child->key == key)
                return child.get();
            // Keys of one level are equally long, so at most one is a prefix; a longer
            // one can only be a class kept under the root for want of its parent.
            if (!child->key.isEmpty() && key.startsWith(child->key) && (!next || child->key.size() > next->key.size()))
                next = child.get();
        }
        if (!next)
            return nullptr;
        current = next;
    }
}

void ClassTree::append(ClassNode *parent, std::vector<std::unique_ptr<ClassNode>> nodes)
{
    if (nodes.empty())
        return;
    // The row range given to the listener: a parent with 3 children that gets 2 more reports rows
    // 3 to 4.
    const int first = int(parent->children.size());
    const int last = first + int(nodes.size()) - 1;
    if (m_listener)
        m_listener->childrenAboutToBeAdded(*parent, first, last);
    int row = first;
    for (auto &node : nodes) {
        node->parent = parent;
        node->row = row++;
        parent->children.push_back(std::move(node));
    }
    if (m_listener)
        m_listener->childrenAdded();
}

void ClassTree::remove(ClassNode *node)
{
    if (!node || node == &m_root || !node->parent)
        return;
    if (m_listener)
        m_listener->nodeAboutToBeRemoved(*node);
    auto &siblings = node->parent->children;
    // Erasing destroys the node, so the listener is told while it still exists and the pointer is
    // dead afterwards; later siblings move up one and are renumbered.
    siblings.erase(siblings.begin() + node->row);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        siblings[i]->row = int(i);
    if (m_listener)
        m_listener->nodeRemoved();
}

void ClassTree::rename(ClassNode *node, const QString &code, const QString &name)
{
    // The key is left as it is, so findNode still finds the node after a rename.
    node->code = code;
    node->name = name;
    if (m_listener)
        m_listener->nodeChanged(*node);
}

void ClassTree::clear()
{
    if (m_listener)
        m_listener->aboutToBeCleared();
    // Only the children go; the root keeps its key and name.
    m_root.children.clear();
    if (m_listener)
        m_listener->cleared();
}

} // namespace tarvo
