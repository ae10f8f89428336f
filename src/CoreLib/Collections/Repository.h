#pragma once
/// A list that remembers the state it started from, so that a screen or a
/// store can let the player change a collection freely and afterwards ask
/// what was added and what was removed.
///
/// The current items are the very list given at construction (shared, not
/// copied): changes made through it are seen here. The initial state is a
/// copy made then and never changes; a caller that has stored the changes
/// makes a new repository before the next editing. Equality is the element
/// type's own (identity for shared pointers).
///
/// Both delta queries reuse one scratch list and return it: the result of one
/// is overwritten by the next query (or by IsDirty), so a caller that needs
/// both copies the first.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Core
{

template <typename T>
class IRepository
{
public:
    virtual ~IRepository() = default;
    /// Appends the item; false, changing nothing, when duplicates are refused and an equal item is present.
    virtual bool Add(const T& entity) = 0;
    /// Removes the first equal item, when there is one.
    virtual void Delete(const T& entity) = 0;
    /// The first item for which the predicate holds, or T's empty value.
    virtual T Find(const std::function<bool(const T&)>& predicate) const = 0;
    virtual std::vector<T> ToList() const = 0;
    virtual bool Contains(const T& entity) const = 0;
    /// Whether the count differs from the initial one, or either delta is not empty.
    virtual bool IsDirty() = 0;
    /// The current items that the initial state does not hold, in current order.
    virtual const std::vector<T>& GetDelta() = 0;
    /// The initial items that the current items do not hold, in initial order.
    virtual const std::vector<T>& GetDeltaFromOriginal() = 0;
    /// Calls the action on each item by index, reading the count before every step, so that items appended
    /// during the walk are visited too.
    virtual void Foreach(const std::function<void(const T&)>& action) = 0;
};

template <typename T>
class Repository : public IRepository<T>
{
public:
    bool allowDuplicates = false;

    explicit Repository(std::shared_ptr<std::vector<T>> items)
        : m_items(std::move(items)), m_originalState(std::make_shared<std::vector<T>>(*m_items)),
          m_auxiliar(std::make_shared<std::vector<T>>())
    {
        m_auxiliar->reserve(m_items->size());
    }

    bool Add(const T& entity) override
    {
        if (!allowDuplicates && Contains(entity))
        {
            return false;
        }
        m_items->push_back(entity);
        return true;
    }

    void Delete(const T& entity) override
    {
        const auto found = std::find(m_items->begin(), m_items->end(), entity);
        if (found != m_items->end())
        {
            m_items->erase(found);
        }
    }

    T Find(const std::function<bool(const T&)>& predicate) const override
    {
        const auto found = std::find_if(m_items->begin(), m_items->end(), predicate);
        return found != m_items->end() ? *found : T{};
    }

    std::vector<T> ToList() const override { return *m_items; }

    bool Contains(const T& entity) const override
    {
        return std::find(m_items->begin(), m_items->end(), entity) != m_items->end();
    }

    bool IsDirty() override
    {
        return m_items->size() != m_originalState->size() || !GetDelta().empty() || !GetDeltaFromOriginal().empty();
    }

    const std::vector<T>& GetDelta() override { return Difference(*m_items, *m_originalState); }

    const std::vector<T>& GetDeltaFromOriginal() override { return Difference(*m_originalState, *m_items); }

    void Foreach(const std::function<void(const T&)>& action) override
    {
        for (std::size_t i = 0; i < m_items->size(); ++i)
        {
            // A copy, since the action may append and so move the list's storage.
            const T item = (*m_items)[i];
            action(item);
        }
    }

protected:
    /// For subclasses that fill the three lists themselves.
    Repository() = default;

    std::shared_ptr<std::vector<T>> m_items;
    std::shared_ptr<std::vector<T>> m_originalState;
    std::shared_ptr<std::vector<T>> m_auxiliar;

private:
    const std::vector<T>& Difference(const std::vector<T>& from, const std::vector<T>& without)
    {
        m_auxiliar->clear();
        for (const T& item : from)
        {
            if (std::find(without.begin(), without.end(), item) == without.end())
            {
                m_auxiliar->push_back(item);
            }
        }
        return *m_auxiliar;
    }
};

} // namespace Core
