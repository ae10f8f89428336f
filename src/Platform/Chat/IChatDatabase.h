#pragma once
/// The outside realtime database under the chat: a tree of maps addressed by
/// "/"-separated paths, written by child updates and followed by listeners.
/// `MemoryChatDatabase` is the local stand-in: the tree lives in memory, and
/// nothing reaches a service. Listeners hear on the writing thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Values/Object.h"
#include "CoreLib/Values/Value.h"

namespace Platform
{

class IChatDatabase
{
    QUARRIN_SYSTEM_NAME(IChatDatabase, "Platform.IChatDatabase")

public:
    /// `error` is null on a good snapshot; the snapshot maps child keys to their values.
    using SnapshotHandler = std::function<void(const std::string* error, const Core::ValueMap& snapshot)>;

    virtual ~IChatDatabase() = default;

    /// Whether the database answered at all (a root reference exists).
    virtual bool HasRoot() const = 0;
    virtual bool HasChild(std::string_view path) const = 0;
    /// Sets each path to its value in one update.
    virtual void UpdateChildren(const std::vector<std::pair<std::string, Core::Value>>& updates) = 0;
    /// The first `limit` children of `path` ordered by key, or all of them when `limit` is negative; none when
    /// `path` has no children. Faults when the database cannot be read.
    virtual Core::Task<std::vector<std::pair<std::string, Core::Value>>> ReadFirst(std::string path, int limit) = 0;
    /// Removes the node at `path` with everything below it; faults when the database refuses.
    virtual Core::Task<> Remove(std::string path) = 0;
    /// Follows the last `limit` children of `path`, ordered by key: the handler hears the current snapshot at once
    /// and again after every update below `path`.
    [[nodiscard]] virtual Core::Subscription FollowLast(std::string path, int limit, SnapshotHandler handler) = 0;
};

class MemoryChatDatabase final : public IChatDatabase, public Core::Object
{
public:
    MemoryChatDatabase();

    bool HasRoot() const override { return true; }
    bool HasChild(std::string_view path) const override;
    void UpdateChildren(const std::vector<std::pair<std::string, Core::Value>>& updates) override;
    Core::Task<std::vector<std::pair<std::string, Core::Value>>> ReadFirst(std::string path, int limit) override;
    Core::Task<> Remove(std::string path) override;
    Core::Subscription FollowLast(std::string path, int limit, SnapshotHandler handler) override;

    /// The value at `path`, none when absent.
    Core::Value Get(std::string_view path) const;

private:
    struct Listener
    {
        std::string path;
        int limit;
        SnapshotHandler handler;
    };
    struct State
    {
        mutable std::recursive_mutex mutex;
        std::shared_ptr<Core::ValueMap> root = std::make_shared<Core::ValueMap>();
        std::vector<std::shared_ptr<Listener>> listeners;
    };

    static Core::ValueMap Snapshot(const State& state, const Listener& listener);
    /// The children of `path` in key order; none when it holds no map.
    static std::vector<std::string> OrderedKeys(const State& state, std::string_view path);
    /// Every listener that hears a change at `path`, each once.
    std::vector<std::shared_ptr<Listener>> ListenersOf(std::string_view path,
                                                       std::vector<std::shared_ptr<Listener>> touched) const;
    void Tell(const std::vector<std::shared_ptr<Listener>>& touched) const;
    std::shared_ptr<State> m_state;
};

} // namespace Platform
