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

/// The same exchange pattern as the shared shuffle, with `draw(count)` giving each j in [0, count): the client
/// passes its presentation generator. For presentation only, never for anything the server repeats.
template <typename List, typename Draw>
void Shuffle(List& source, Draw&& draw)
{
    const std::size_t count = source.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        std::swap(source[i], source[static_cast<std::size_t>(draw(count))]);
    }
}

/// The same, drawn from a generator of this thread's own.
template <typename List>
void Shuffle(List& source)
{
    thread_local std::mt19937 engine{std::random_device{}()};
    Shuffle(source, [](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine); });
}

} // namespace Core::ListExtensions
