/*
 * Keeps the chat tree as nested maps in a shared state, guarded by one mutex. Writers change the
 * tree and collect the affected listeners under the lock, then release it before Tell runs the
 * handlers, so a handler may call back into the database and a slow one does not block other
 * threads. Each handler gets a snapshot built just before its call. Subscriptions hold the state
 * weakly, so they may outlive the database.
 */
#include "Platform/Chat/IChatDatabase.h"

#include <algorithm>
#include <charconv>

namespace Platform
{

namespace
{

// Empty parts are dropped, so "a//b/" gives "a" and "b", and "" or "/" gives no parts at all.
std::vector<std::string> SplitPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size())
    {
        // find gives npos after the last slash; the cap at size() makes the tail the last part and
        // moves `start` past the end, which stops the loop.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
        {
            parts.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// Gives null for an empty path too, not the root. The pointer leads into the tree, so it may be
// used only while the caller holds the mutex.
const Core::Value* Find(const Core::ValueMap& root, std::string_view path)
{
    const Core::ValueMap* map = &root;
    const Core::Value* found = nullptr;
    for (const std::string& part : SplitPath(path))
    {
        if (map == nullptr)
        {
            return nullptr;
        }
        const auto it = map->find(part);
        if (it == map->end())
        {
            return nullptr;
        }
        found = &it->second;
        const auto* child = found->GetMap();
        // A value that is no map ends the descent: it can be the result itself, but one more path
        // part below it gives null.
        map = child != nullptr ? child->get() : nullptr;
    }
    return found;
}

/// Keys that are whole numbers order by value and before the others, which order as text.
bool KeyLess(const std::string& a, const std::string& b)
{
    // A key counts as a number only if from_chars consumes all of it, so "12a" is text. The keys
    // "10", "a" and "2" sort as "2", "10", "a", where plain text order would put "10" before "2".
    long long x = 0;
    long long y = 0;
    const bool aNumber = std::from_chars(a.data(), a.data() + a.size(), x).ptr == a.data() + a.size() && !a.empty();
    const bool bNumber = std::from_chars(b.data(), b.data() + b.size(), y).ptr == b.data() + b.size() && !b.empty();
    if (aNumber != bNumber)
    {
        return aNumber;
    }
    return aNumber ? x < y : a < b;
}

} // namespace

MemoryChatDatabase::MemoryChatDatabase() : m_state(std::make_shared<State>()) {}

bool MemoryChatDatabase::HasChild(std::string_view path) const
{
    const std::lock_guard lock(m_state->mutex);
    return Find(*m_state->root, path) != nullptr;
}

Core::Value MemoryChatDatabase::Get(std::string_view path) const
{
    const std::lock_guard lock(m_state->mutex);
    const Core::Value* found = Find(*m_state->root, path);
    return found != nullptr ? *found : Core::Value();
}

// Updates apply in the order given, so a later one wins where two name the same path. Listeners
// are told once, after the whole batch is in place, and never see half of it.
void MemoryChatDatabase::UpdateChildren(const std::vector<std::pair<std::string, Core::Value>>& updates)
{
    std::vector<std::shared_ptr<Listener>> touched;
    {
        const std::lock_guard lock(m_state->mutex);
        for (const auto& [path, value] : updates)
        {
            const std::vector<std::string> parts = SplitPath(path);
            if (parts.empty())
            {
                continue;
            }
            Core::ValueMap* map = m_state->root.get();
            for (std::size_t i = 0; i + 1 < parts.size(); ++i)
            {
                Core::Value& slot = (*map)[parts[i]];
                // A missing step, or one that holds a plain value, becomes an empty map. Writing
                // "a/b" while "a" holds a text therefore replaces that text.
                if (slot.GetMap() == nullptr)
                {
                    slot = Core::Value(std::make_shared<Core::ValueMap>());
                }
                map = slot.GetMap()->get();
            }
            (*map)[parts.back()] = value;
            touched = ListenersOf(path, std::move(touched));
        }
    }
    Tell(touched);
}

// The path is taken by value because the coroutine may outlive the caller's string.
Core::Task<std::vector<std::pair<std::string, Core::Value>>> MemoryChatDatabase::ReadFirst(std::string path, int limit)
{
    std::vector<std::pair<std::string, Core::Value>> children;
    {
        const std::lock_guard lock(m_state->mutex);
        const std::vector<std::string> keys = OrderedKeys(*m_state, path);
        if (keys.empty())
        {
            co_return children;
        }
        const std::size_t count = limit < 0 ? keys.size() : std::min(keys.size(), static_cast<std::size_t>(limit));
        // Keys were found under this same lock, so the node exists and holds a map; neither
        // pointer can be null here.
        const Core::ValueMap& node = *Find(*m_state->root, path)->GetMap()->get();
        for (std::size_t i = 0; i < count; ++i)
        {
            children.emplace_back(keys[i], node.at(keys[i]));
        }
    }
    co_return children;
}

Core::Task<> MemoryChatDatabase::Remove(std::string path)
{
    std::vector<std::shared_ptr<Listener>> touched;
    {
        const std::lock_guard lock(m_state->mutex);
        std::vector<std::string> parts = SplitPath(path);
        if (parts.empty())
        {
            co_return;
        }
        const std::string last = parts.back();
        parts.pop_back();
        Core::ValueMap* map = m_state->root.get();
        // Unlike UpdateChildren, this walk creates nothing: a missing or non-map parent means
        // there is nothing to remove.
        for (const std::string& part : parts)
        {
            const auto it = map->find(part);
            const auto* child = it != map->end() ? it->second.GetMap() : nullptr;
            if (child == nullptr)
            {
                co_return;
            }
            map = child->get();
        }
        // Erasing nothing is no change, so no listener is told. Parent maps stay, even when this
        // empties them.
        if (map->erase(last) == 0)
        {
            co_return;
        }
        touched = ListenersOf(path, {});
    }
    Tell(touched);
}

// Walks the listener list without locking, so the caller must hold the mutex. Passing the earlier
// result in as `touched` lets a batch gather listeners over several paths without repeats.
std::vector<std::shared_ptr<MemoryChatDatabase::Listener>>
MemoryChatDatabase::ListenersOf(std::string_view path, std::vector<std::shared_ptr<Listener>> touched) const
{
    for (const std::shared_ptr<Listener>& listener : m_state->listeners)
    {
        if (path.starts_with(listener->path) && std::find(touched.begin(), touched.end(), listener) == touched.end())
        {
            touched.push_back(listener);
        }
    }
    return touched;
}

// Call this without holding the mutex, since it runs outside code. The shared pointers keep each
// listener alive even if its subscription ends during the round.
void MemoryChatDatabase::Tell(const std::vector<std::shared_ptr<Listener>>& touched) const
{
    for (const std::shared_ptr<Listener>& listener : touched)
    {
        listener->handler(nullptr, Snapshot(*m_state, *listener));
    }
}

std::vector<std::string> MemoryChatDatabase::OrderedKeys(const State& state, std::string_view path)
{
    std::vector<std::string> keys;
    const Core::Value* node = Find(*state.root, path);
    const auto* children = node != nullptr ? node->GetMap() : nullptr;
    if (children == nullptr)
    {
        return keys;
    }
    for (const auto& entry : **children)
    {
        keys.push_back(entry.first);
    }
    std::sort(keys.begin(), keys.end(), KeyLess);
    return keys;
}

Core::ValueMap MemoryChatDatabase::Snapshot(const State& state, const Listener& listener)
{
    const std::lock_guard lock(state.mutex);
    Core::ValueMap snapshot;
    const std::vector<std::string> keys = OrderedKeys(state, listener.path);
    if (keys.empty())
    {
        return snapshot;
    }
    const Core::ValueMap& children = *Find(*state.root, listener.path)->GetMap()->get();
    // A negative limit counts as 0 and gives an empty snapshot, whereas ReadFirst takes it to mean
    // all children.
    const auto limit = static_cast<std::size_t>(std::max(listener.limit, 0));
    // Skipping from the front keeps the highest keys: with 5 keys and a limit of 2, the first 3
    // are passed over.
    const std::size_t skip = keys.size() > limit ? keys.size() - limit : 0;
    for (std::size_t i = skip; i < keys.size(); ++i)
    {
        snapshot.emplace(keys[i], children.at(keys[i]));
    }
    return snapshot;
}

Core::Subscription MemoryChatDatabase::FollowLast(std::string path, int limit, SnapshotHandler handler)
{
    auto listener = std::make_shared<Listener>(Listener{std::move(path), limit, std::move(handler)});
    {
        const std::lock_guard lock(m_state->mutex);
        // Registering before the first snapshot means a write that lands in between is not missed,
        // though the handler may then hear the same state twice.
        m_state->listeners.push_back(listener);
    }
    // This first call happens before the caller has received its subscription.
    listener->handler(nullptr, Snapshot(*m_state, *listener));
    std::weak_ptr<State> weak = m_state;
    return Core::Subscription(
        [weak, listener]
        {
            // Once the database is gone the lock gives null, and ending the subscription does
            // nothing.
            if (const std::shared_ptr<State> state = weak.lock())
            {
                const std::lock_guard lock(state->mutex);
                std::erase(state->listeners, listener);
            }
        });
}

} // namespace Platform
