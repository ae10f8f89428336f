#pragma once
/// Lazy sequence utilities: nothing is copied, and each step reads the
/// sources as they are at that moment.

#include <ranges>
#include <stdexcept>

namespace Core::LinqExtensions
{

/// The inner sequences one after another.
template <std::ranges::viewable_range Source>
auto Flatten(Source&& source)
{
    return std::views::join(std::forward<Source>(source));
}

/// The source `times` times over, enumerating it anew each time; the source must outlive the result.
/// A negative count throws std::invalid_argument.
template <std::ranges::range Source>
auto RepeatSequence(Source& source, int times)
{
    if (times < 0)
    {
        throw std::invalid_argument("RepeatSequence needs a count of at least 0");
    }
    return std::views::iota(0, times) | std::views::transform([&source](int) -> Source& { return source; }) |
           std::views::join;
}

} // namespace Core::LinqExtensions
