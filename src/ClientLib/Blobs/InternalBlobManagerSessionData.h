#pragma once
/// What the blob manager holds for the running session: the decoded record of
/// each storage key it has saved, loaded or received, so that a repeated read
/// costs nothing. Keys only: the cache belongs to the signed-in player, and a
/// stop empties it.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Value.h"

namespace Core
{

/// A load from the cache of a key that is not cached, or cached as another type.
class BlobCacheMiss : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The blob manager's session data as other systems see it, published in the data centre.
class IBlobManagerSessionData
{
public:
    QUARRIN_SYSTEM_NAME(IBlobManagerSessionData, "Core.IBlobManagerSessionData")

    virtual ~IBlobManagerSessionData() = default;
};

class InternalBlobManagerSessionData final : public IBlobManagerSessionData
{
public:
    /// Decoded values by storage key: a record, or the bool of the one flag blob.
    tsl::ordered_map<std::string, Value> deserializedCache;

    /// The cached value of the key; BlobCacheMiss when the key is not cached.
    const Value& GetValue(std::string_view key) const
    {
        const auto cached = deserializedCache.find(std::string(key));
        if (cached == deserializedCache.end())
        {
            throw BlobCacheMiss("Blob " + std::string(key) + " is not cached");
        }
        return cached->second;
    }

    /// The cached record of the key as a T; BlobCacheMiss when the key is not cached or holds another kind.
    template <typename T>
    std::shared_ptr<T> GetData(std::string_view key) const
    {
        const Value& value = GetValue(key);
        std::shared_ptr<T> record = value.GetObject<T>();
        if (record == nullptr && !value.IsNone())
        {
            throw BlobCacheMiss("Blob " + std::string(key) + " is not cached as a " +
                                std::string(T::StaticType().name));
        }
        return record;
    }

    void Reset() { deserializedCache.clear(); }
};

} // namespace Core
