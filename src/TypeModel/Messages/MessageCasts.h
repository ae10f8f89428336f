#pragma once
/// Typed access to messages of unknown class: `Cast`, `TryCast` and `IsType` over the
/// request and response roots. A wrong class or none gives none or false, never a failure.

#include <memory>
#include <type_traits>

#include "TypeModel/Messages/BaseRequestMessage.h"
#include "TypeModel/Messages/BaseResponseMessage.h"

namespace Core
{

/// The casts themselves, written once over either root (or a class below one).
namespace MessageCasts
{
template <typename Root>
concept Message = std::is_base_of_v<BaseRequestMessage, Root> || std::is_base_of_v<BaseResponseMessage, Root>;

/// The message as a `T` when its class is `T` or derives from it (or implements `T`); otherwise, or for none, none.
template <typename T, Message Root>
std::shared_ptr<T> Cast(const std::shared_ptr<Root>& message)
{
    return std::dynamic_pointer_cast<T>(message);
}

/// `result` is the message as a `T`, or none; the answer tells which.
template <typename T, Message Root>
bool TryCast(const std::shared_ptr<Root>& message, std::shared_ptr<T>& result)
{
    result = Cast<T>(message);
    return result != nullptr;
}

/// Whether the message is a `T`; none is not.
template <typename T, Message Root>
bool IsType(const Root* message)
{
    return dynamic_cast<const T*>(message) != nullptr;
}

template <typename T, Message Root>
bool IsType(const std::shared_ptr<Root>& message)
{
    return IsType<T>(message.get());
}
} // namespace MessageCasts

/// Typed access to a request of unknown class.
namespace BaseRequestMessageExtensions
{
using MessageCasts::Cast;
using MessageCasts::TryCast;
} // namespace BaseRequestMessageExtensions

/// Typed access to a reply of unknown class: how every listener picks its own reply out of the stream.
namespace BaseResponseMessageExtensions
{
using MessageCasts::Cast;
using MessageCasts::IsType;
using MessageCasts::TryCast;
} // namespace BaseResponseMessageExtensions

} // namespace Core
