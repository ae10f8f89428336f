#include "SharedLib/Combat/AbilityOrder.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/utypes.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quarrin::Simulation
{

namespace
{

/// The root collator of this thread: one is made per thread rather than shared, so fights on several threads
/// never compare through one instance.
const icu::Collator& RootCollator()
{
    thread_local const std::unique_ptr<icu::Collator> collator = []
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || made == nullptr)
        {
            throw std::runtime_error(std::string("The root collation is not available: ") + u_errorName(status));
        }
        return made;
    }();
    return *collator;
}

} // namespace

int AbilityOrder::CompareNames(std::string_view a, std::string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        RootCollator().compareUTF8(icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                                   icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
    if (U_FAILURE(status))
    {
        throw std::runtime_error(std::string("Ability names could not be compared: ") + u_errorName(status));
    }
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

namespace
{

/// The server's sort of a list of indexes by the names they point to. It compares the same pairs in the same order
/// and moves items the same way, so that names that collate equal end where the server's end.
class ServerSort
{
public:
    ServerSort(std::span<std::size_t> items, std::span<const std::string> names) : m_items(items), m_names(names) {}

    void Run()
    {
        const std::size_t count = m_items.size();
        if (count > 1)
        {
            IntroSort(0, count, 2 * static_cast<std::size_t>(std::bit_width(count)));
        }
    }

private:
    static constexpr std::size_t INSERTION_LIMIT = 16;

    int Compare(std::size_t a, std::size_t b) const { return AbilityOrder::CompareNames(m_names[a], m_names[b]); }
    int CompareAt(std::size_t i, std::size_t j) const { return Compare(m_items[i], m_items[j]); }
    void Swap(std::size_t i, std::size_t j) { std::swap(m_items[i], m_items[j]); }
    void SwapIfGreater(std::size_t i, std::size_t j)
    {
        if (CompareAt(i, j) > 0)
        {
            Swap(i, j);
        }
    }

    /// Sorts the `size` items from `lo`.
    void IntroSort(std::size_t lo, std::size_t size, std::size_t depthLimit)
    {
        while (size > 1)
        {
            if (size <= INSERTION_LIMIT)
            {
                if (size == 2)
                {
                    SwapIfGreater(lo, lo + 1);
                    return;
                }
                if (size == 3)
                {
                    SwapIfGreater(lo, lo + 1);
                    SwapIfGreater(lo, lo + 2);
                    SwapIfGreater(lo + 1, lo + 2);
                    return;
                }
                InsertionSort(lo, size);
                return;
            }
            if (depthLimit == 0)
            {
                HeapSort(lo, size);
                return;
            }
            --depthLimit;
            const std::size_t pivot = PickPivotAndPartition(lo, size);
            IntroSort(lo + pivot + 1, size - (pivot + 1), depthLimit);
            size = pivot;
        }
    }

    /// The pivot's place, counted from `lo`.
    std::size_t PickPivotAndPartition(std::size_t lo, std::size_t size)
    {
        const std::size_t hi = size - 1;
        const std::size_t middle = hi >> 1;
        SwapIfGreater(lo, lo + middle);
        SwapIfGreater(lo, lo + hi);
        SwapIfGreater(lo + middle, lo + hi);
        const std::size_t pivot = m_items[lo + middle];
        Swap(lo + middle, lo + hi - 1);
        std::size_t left = 0;
        std::size_t right = hi - 1;
        while (left < right)
        {
            while (Compare(m_items[lo + ++left], pivot) < 0)
            {
            }
            while (Compare(pivot, m_items[lo + --right]) < 0)
            {
            }
            if (left >= right)
            {
                break;
            }
            Swap(lo + left, lo + right);
        }
        if (left != hi - 1)
        {
            Swap(lo + left, lo + hi - 1);
        }
        return left;
    }

    void HeapSort(std::size_t lo, std::size_t size)
    {
        for (std::size_t i = size >> 1; i >= 1; --i)
        {
            DownHeap(lo, i, size);
        }
        for (std::size_t i = size; i > 1; --i)
        {
            Swap(lo, lo + i - 1);
            DownHeap(lo, 1, i - 1);
        }
    }

    /// Sinks the item at heap position `i` (counted from 1) of a heap of `size`.
    void DownHeap(std::size_t lo, std::size_t i, std::size_t size)
    {
        const std::size_t sinking = m_items[lo + i - 1];
        while (i <= size >> 1)
        {
            std::size_t child = 2 * i;
            if (child < size && CompareAt(lo + child - 1, lo + child) < 0)
            {
                ++child;
            }
            if (!(Compare(sinking, m_items[lo + child - 1]) < 0))
            {
                break;
            }
            m_items[lo + i - 1] = m_items[lo + child - 1];
            i = child;
        }
        m_items[lo + i - 1] = sinking;
    }

    void InsertionSort(std::size_t lo, std::size_t size)
    {
        for (std::size_t i = 0; i + 1 < size; ++i)
        {
            const std::size_t moving = m_items[lo + i + 1];
            std::size_t j = i + 1;
            while (j > 0 && Compare(moving, m_items[lo + j - 1]) < 0)
            {
                m_items[lo + j] = m_items[lo + j - 1];
                --j;
            }
            m_items[lo + j] = moving;
        }
    }

    std::span<std::size_t> m_items;
    std::span<const std::string> m_names;
};

} // namespace

std::vector<std::size_t> AbilityOrder::Order(std::span<const std::string> names)
{
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        order[i] = i;
    }
    ServerSort(order, names).Run();
    return order;
}

void AbilityOrder::Sort(std::vector<Core::StatusPtr>& abilities)
{
    // One ability or none is in order already, and the sort compares nothing for it.
    if (abilities.size() < 2)
    {
        return;
    }
    // Names are taken once, not per comparison: a status bound by name carries it, one bound by id looks it up.
    std::vector<std::string> names;
    names.reserve(abilities.size());
    for (const Core::StatusPtr& ability : abilities)
    {
        std::string name = ability->DefinitionName();
        if (name.empty())
        {
            name = ability->GetDataName().value_or(std::string());
        }
        names.push_back(std::move(name));
    }
    const std::vector<std::size_t> order = Order(names);
    std::vector<Core::StatusPtr> sorted;
    sorted.reserve(abilities.size());
    for (const std::size_t index : order)
    {
        sorted.push_back(std::move(abilities[index]));
    }
    abilities = std::move(sorted);
}

} // namespace Quarrin::Simulation
