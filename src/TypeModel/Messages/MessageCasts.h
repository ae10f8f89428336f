#pragma once
/// Typed access to messages of unknown class: `Cast`, `TryCast` and `IsType` over the
/// request and response roots. A wrong class or none gives none or false, never a failure.

#include <memory>

#include "TypeModel/Messages/BaseRequestMessage.h"
#include "TypeModel/Messages/BaseResponseMessage.h"

namespace Core
{

/// Typed access to a request of unknown class.
namespace BaseRequestMessageExtensions
{
/// The request as a `T` when its class is `T` or derives from it; otherwise, or for none, none.
template <typename T>
std::shared_ptr<T> Cast(const std::shared_ptr<BaseRequestMessage>& request)
{
    return std::dynamic_pointer_cast<T>(request);
}

/// `result` is the request as a `T`, or none; the answer tells which.
template <typename T>
bool TryCast(const std::shared_ptr<BaseRequestMessage>& request, std::shared_ptr<T>& result)
{
    result = Cast<T>(request);
    return result != nullptr;
}
} // namespace BaseRequestMessageExtensions

/// Typed access to a reply of unknown class: how every listener picks its own reply out of the stream.
namespace BaseResponseMessageExtensions
{
/// The reply as a `T` when its class is `T` or derives from it (or implements `T`); otherwise, or for none, none.
template <typename T>
std::shared_ptr<T> Cast(const std::shared_ptr<BaseResponseMessage>& response)
{
    return std::dynamic_pointer_cast<T>(response);
}

/// `result` is the reply as a `T`, or none; the answer tells which.
template <typename T>
bool TryCast(const std::shared_ptr<BaseResponseMessage>& response, std::shared_ptr<T>& result)
{
    result = Cast<T>(response);
    return result != nullptr;
}

/// Whether the reply is a `T`; none is not.
template <typename T>
bool IsType(const BaseResponseMessage* response)
{
    return dynamic_cast<const T*>(response) != nullptr;
}

template <typename T>
bool IsType(const std::shared_ptr<BaseResponseMessage>& response)
{
    return IsType<T>(response.get());
}
} // namespace BaseResponseMessageExtensions

} // namespace Core
