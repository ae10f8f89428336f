#pragma once
/// The sole owner of an entity tree made for one use (the display of another
/// player's party, a designer's walk). The tree's statuses and contexts hold
/// one another, so nothing frees it but a release: the owner releases the tree
/// when it is given another or goes.

#include <utility>

#include "SharedLib/Entities/EntityInstance.h"

namespace Core
{

class OwnedTree
{
public:
    OwnedTree() = default;
    explicit OwnedTree(EntityPtr tree) : m_tree(std::move(tree)) {}
    ~OwnedTree() { Reset(); }
    OwnedTree(const OwnedTree&) = delete;
    OwnedTree& operator=(const OwnedTree&) = delete;

    /// Releases the tree held, unless it is `tree`, and holds `tree` from then on.
    void Reset(EntityPtr tree = nullptr)
    {
        if (m_tree != nullptr && m_tree != tree)
        {
            m_tree->ReleaseTree();
        }
        m_tree = std::move(tree);
    }
    const EntityPtr& Get() const { return m_tree; }

private:
    EntityPtr m_tree;
};

} // namespace Core
