#pragma once
/// The display model of one screen, widget group or scene object: values under
/// text keys, which key-bound views listen to.
///
/// A write is visible to searches at once; listeners hear of it at the end of
/// the frame, once per key with the last value written, in the order the keys
/// were first marked. A "/" in a key addresses nested maps: writing x/y/z makes
/// x and x/y maps and tells the listeners of x/y/z, y and z (not x or x/y).
/// Writing or clearing a map tells every path under it: those it holds now,
/// and those it held before and holds no longer, as gone.
///
/// Any thread may write or search: both take the world lock, so a worker that
/// fills a context never races the main thread. Listeners always run on the
/// main thread, in the end-of-frame flush. Keys that a listener writes during a
/// flush are told in a following flush; a frame runs at most
/// `MAX_FLUSHES_PER_FRAME` of them and leaves the rest to the next frame. A
/// flush that the scheduler dropped (a soft restart clears its lists) is queued
/// again at the next update, since the context is still dirty.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Events/Delegate.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/WorldLock.h"
#include "CoreLib/Text/StringBuilderPool.h"
#include "CoreLib/Values/Value.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/CallList.h"
#include "EngineLib/Model/BlackboardValueEventData.h"
#include "EngineLib/Model/IModelContextConvertible.h"
#include "EngineLib/Model/ModelContextUtility.h"

namespace EngineLib
{

using ContextKeyChangedCallback = Core::Delegate<void(const BlackboardValueEventData&)>;
using ModelContextBlackboard = Core::ValueMap;

class ModelContext : public Engine::Component
{
    QUARRIN_COMPONENT(ModelContext)

public:
    static constexpr char NESTED_KEYS_SEPARATOR = '/';
    static constexpr int STRING_BUILDER_POOL_COUNT = 8;
    static inline const char* const DEBUG_FILTER = "ModelContext";
    static constexpr int MAX_FLUSHES_PER_FRAME = 8;

    enum class KeySearchType : std::int32_t
    {
        Default = 0,
        Path = 1,
        Recursive = 2,
        Smart = 3,
    };

    // Editor settings.
    bool m_clearWhenDisabled = false;
    /// Raised on the main thread each time a write marks a key dirty.
    Engine::CallList m_onContextKeyChanged;
    /// Raised at the end of each flush.
    Engine::CallList m_onContextChangedNotification;

    ModelContext();

    void SetValue(const std::string& key, Core::Value value);
    /// Each entry as an ordinary write, in the map's order.
    void SetValues(const ModelContextBlackboard& values);
    /// Every top-level entry of another context.
    void SetValues(const ModelContext& other);
    /// Texts under their keys.
    void SetValues(const tsl::ordered_map<std::string, std::string>& texts);
    /// Any other object: the values a context can show, flattened from its fields.
    void SetValues(const Core::FieldOwner& object);
    /// The object's own dictionary, one write per entry.
    void SetValues(IModelContextConvertible& convertible);
    /// A value of either kind: a map's entries, a convertible object's dictionary, or a record's fields; nothing
    /// for anything else.
    void SetValuesOf(const Core::Value& value);
    /// Adopts `blackboard` itself (no copy) as the context's values; nothing is marked and nobody is told. A null
    /// blackboard changes nothing.
    void SetBlackboard(std::shared_ptr<ModelContextBlackboard> blackboard);
    /// Sets each top-level entry into `target`, shallow; the target is a plain map and tells nobody.
    void CopyBlackboardTo(ModelContextBlackboard& target) const;
    /// Each entry of `source` as an ordinary write: paths and dirtying apply, and a failure reaches the caller.
    void CopyBlackboardFrom(const ModelContextBlackboard& source);
    void ClearValue(const std::string& key);
    /// With `notify`, every listener of a key, nested path or marked name is told before this returns.
    void ClearValues(bool notify);
    void SetKeyDirty(const std::string& key);
    void SetAllKeysDirty();

    void RegisterForKeyChanged(const std::string& key, ContextKeyChangedCallback callback);
    void UnregisterForKeyChanged(const std::string& key, const ContextKeyChangedCallback& callback);
    /// Raised once per flush after the key listeners; the subscription ends with the handle.
    Core::Subscription SubscribeAnyChange(std::function<void()> handler);

    /// A shallow copy of the top-level entries.
    ModelContextBlackboard GetBlackboardCopy() const;
    /// The live dictionary of top-level entries: later changes show through it until `SetBlackboard` adopts
    /// another, and it outlives the context.
    std::shared_ptr<ModelContextBlackboard> Blackboard() const { return m_blackboard; }
    /// The top-level value, without paths.
    std::optional<Core::Value> operator[](std::string_view key) const;
    bool Empty() const;
    /// A context is always fit to bind to; views ask before they do.
    bool IsValid() const { return true; }
    static bool IsDisplayable(const std::optional<Core::Value>& value)
    {
        return ModelContextUtility::IsDisplayable(value);
    }

    /// By key: the top-level key, else a "/" path, else (when allowed) a depth-first search.
    template <typename T>
    bool SearchWithKey(const std::string& key, T& result, bool allowRecursiveSearch = false);
    /// Over a given map with a given search type; the caller holds the world lock.
    template <typename T>
    bool SearchWithKey(const std::string& key, T& result, const ModelContextBlackboard* data, KeySearchType type);
    /// The first value that is a T: at the top level first, then depth first through nested maps.
    template <typename T>
    bool SearchForType(std::shared_ptr<T>& result);

    /// Runs the flush now, as the end of the frame does.
    void NotifyContextChangeExecution();
    bool IsDirty() const { return m_dirty; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    struct FlushTicket
    {
    };

    void Write(const std::string& key, Core::Value value);
    void SetDirty(const std::string& key, const std::optional<Core::Value>& value, std::string_view path,
                  UpdateValueEventType type = UpdateValueEventType::Modified);
    void SetDirtyRecursive(const Core::Value& value, const std::string& path,
                           UpdateValueEventType type = UpdateValueEventType::Modified);
    /// Tells the listeners of every path under `path` that `before` held and `after` no longer holds.
    void SetDirtyGone(const Core::Value& before, const Core::Value& after, const std::string& path);
    void PrepareNotifyChange();
    void QueueFlush();
    void Deliver(const std::string& name, const BlackboardValueEventData& payload);
    void RaiseKeyChanged();

    const Core::Value* FindPath(const std::string& key, const ModelContextBlackboard& data) const;
    template <typename Match>
    const Core::Value* FindFirst(const ModelContextBlackboard& data, const Match& match) const;
    /// The first entry of the key, depth first, converted to T. A match that does not convert is logged and ends
    /// the search of its own map only: the map around it goes on with its next entry.
    template <typename T>
    bool SearchRecursive(const ModelContextBlackboard& data, const std::string& key, T& result) const;
    template <typename T>
    bool ConvertFound(const std::string& key, const Core::Value& value, T& result, bool qualified) const;

    /// `path` + "/" + `key`, assembled in the next builder of the ring.
    std::string JoinPath(std::string_view path, std::string_view key);

    /// Shared so that a reader can hold the live dictionary (see Blackboard); replaced only by SetBlackboard.
    std::shared_ptr<ModelContextBlackboard> m_blackboard = std::make_shared<ModelContextBlackboard>();
    /// Objects met on a path, flattened for the rest of the walk; under the world lock.
    mutable std::vector<std::shared_ptr<ModelContextBlackboard>> m_flattenedOnPath;
    std::unordered_map<std::string, std::vector<ContextKeyChangedCallback>> m_registeredKeyChangeListeners;
    tsl::ordered_map<std::string, BlackboardValueEventData> m_dirtyKeyValues;
    /// Builds the nested paths while dirtying; used under the world lock like the rest of the context.
    Core::StringBuilderPool m_stringBuilderPool{STRING_BUILDER_POOL_COUNT};
    std::vector<std::pair<std::uint64_t, std::function<void()>>> m_anyChange;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    std::uint64_t m_nextAnyChangeId = 0;
    bool m_dirty = false;
    std::weak_ptr<FlushTicket> m_pendingFlush;
    std::int64_t m_flushFrame = -1;
    int m_flushesThisFrame = 0;
};

// ---------------------------------------------------------------------------

template <typename T>
bool ModelContext::ConvertFound(const std::string& key, const Core::Value& value, T& result, bool qualified) const
{
    std::optional<T> converted = ModelContextUtility::TryConvertTo<T>(value);
    if (converted.has_value())
    {
        result = std::move(*converted);
        return true;
    }
    // The search by a top-level key names the types simply; the path walk and the depth-first search qualify them.
    const std::string reason = ModelContextUtility::WhyNotConverted<T>(value);
    if (key.empty())
    {
        Core::Debug::LogErrorF("Error while trying to cast element from type [{}] to type [{}]\n{}",
                               ModelContextUtility::QualifiedKindName(value), ModelContextUtility::TypeName<T>(true),
                               reason);
    }
    else if (qualified)
    {
        Core::Debug::LogErrorF("Error while trying to cast element with key [{}] from type [{}] to type [{}]\n{}", key,
                               ModelContextUtility::QualifiedKindName(value), ModelContextUtility::TypeName<T>(true),
                               reason);
    }
    else
    {
        Core::Debug::LogError(fmt::format("Error while trying to cast element with key [{}] from type [{}] to type "
                                          "[{}]\n{}",
                                          key, ModelContextUtility::KindName(value),
                                          ModelContextUtility::TypeName<T>(false), reason),
                              Core::Value(DEBUG_FILTER));
    }
    return false;
}

template <typename T>
bool ModelContext::SearchWithKey(const std::string& key, T& result, bool allowRecursiveSearch)
{
    const Core::WorldLock::Guard world;
    result = T{};
    if (m_blackboard->empty())
    {
        return false;
    }
    KeySearchType type = KeySearchType::Default;
    if (!m_blackboard->contains(key))
    {
        if (key.find(NESTED_KEYS_SEPARATOR) != std::string::npos)
        {
            type = KeySearchType::Path;
        }
        else if (allowRecursiveSearch)
        {
            type = KeySearchType::Recursive;
        }
    }
    return SearchWithKey(key, result, m_blackboard.get(), type);
}

template <typename T>
bool ModelContext::SearchWithKey(const std::string& key, T& result, const ModelContextBlackboard* data,
                                 KeySearchType type)
{
    result = T{};
    if (data == nullptr)
    {
        data = m_blackboard.get();
    }
    switch (type)
    {
    case KeySearchType::Default:
    {
        const auto found = data->find(key);
        return found != data->end() && ConvertFound(key, found->second, result, false);
    }
    case KeySearchType::Path:
    {
        const Core::Value* found = FindPath(key, *data);
        return found != nullptr && ConvertFound(key, *found, result, true);
    }
    case KeySearchType::Recursive:
    {
        return SearchRecursive(*data, key, result);
    }
    case KeySearchType::Smart:
        return SearchWithKey(key, result, data, KeySearchType::Default) ||
               SearchWithKey(key, result, data, KeySearchType::Path) ||
               SearchWithKey(key, result, data, KeySearchType::Recursive);
    }
    return false;
}

template <typename Match>
const Core::Value* ModelContext::FindFirst(const ModelContextBlackboard& data, const Match& match) const
{
    for (const auto& [name, value] : data)
    {
        if (match(name, value))
        {
            return &value;
        }
        if (const auto* nested = value.GetMap(); nested != nullptr && *nested != nullptr)
        {
            if (const Core::Value* found = FindFirst(**nested, match))
            {
                return found;
            }
        }
    }
    return nullptr;
}

template <typename T>
bool ModelContext::SearchRecursive(const ModelContextBlackboard& data, const std::string& key, T& result) const
{
    for (const auto& [name, value] : data)
    {
        if (name == key)
        {
            return ConvertFound({}, value, result, true);
        }
        if (const auto* nested = value.GetMap();
            nested != nullptr && *nested != nullptr && SearchRecursive(**nested, key, result))
        {
            return true;
        }
    }
    return false;
}

template <typename T>
bool ModelContext::SearchForType(std::shared_ptr<T>& result)
{
    const Core::WorldLock::Guard world;
    result = nullptr;
    for (const auto& entry : *m_blackboard)
    {
        if (auto object = entry.second.template GetObject<T>())
        {
            result = std::move(object);
            return true;
        }
    }
    const Core::Value* found = FindFirst(*m_blackboard, [](const std::string&, const Core::Value& value)
                                         { return value.template GetObject<T>() != nullptr; });
    if (found == nullptr)
    {
        return false;
    }
    result = found->template GetObject<T>();
    return true;
}

} // namespace EngineLib
