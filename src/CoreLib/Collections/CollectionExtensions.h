#pragma once
/// Utilities over lists and queues.
///
/// `Shuffle` with a generator is the shared, reproducible shuffle whose draws
/// the server repeats: exactly one draw per index, each over the whole list.
/// That favours some orders over others, and is kept so because the server
/// shuffles the same way.

#include <algorithm>
#include <random>
#include <utility>

namespace Core::CollectionExtensions
{

/// For i = 0 .. count - 1: j = random.Range(0, count, "Shuffle"), then items i and j are exchanged.
template <typename List, typename Random>
void Shuffle(List& list, Random& random)
{
    const auto count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i)
    {
        auto item = list[static_cast<std::size_t>(i)];
        const int j = random.Range(0, static_cast<int>(list.size()), "Shuffle");
        list[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(j)];
        list[static_cast<std::size_t>(j)] = std::move(item);
    }
}

/// Whether some entry equals `item`.
template <typename Array, typename Item>
bool Contains(const Array& arrayCollection, const Item& item)
{
    return std::find(std::begin(arrayCollection), std::end(arrayCollection), item) != std::end(arrayCollection);
}

} // namespace Core::CollectionExtensions

namespace Core::ListExtensions
{

/// The same exchange pattern as the shared shuffle, drawn from this client's own random source;
/// for presentation only, never for anything the server repeats.
template <typename List>
void Shuffle(List& source)
{
    thread_local std::mt19937 engine{std::random_device{}()};
    const std::size_t count = source.size();
    if (count == 0)
    {
        return;
    }
    std::uniform_int_distribution<std::size_t> pick(0, count - 1);
    for (std::size_t i = 0; i < count; ++i)
    {
        std::swap(source[i], source[pick(engine)]);
    }
}

} // namespace Core::ListExtensions
