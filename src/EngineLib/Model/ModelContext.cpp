/*
 * Stores values under text keys and turns writes into batched, end-of-frame calls to the listeners
 * of those keys. The SetValues overloads and CopyBlackboardFrom funnel into Write, which changes
 * m_blackboard and records names in m_dirtyKeyValues. PrepareNotifyChange then sees that a flush
 * is queued, and NotifyContextChangeExecution takes the records and passes them to Deliver, then
 * calls the any-change handlers and last the changed notification. Two members carry the schedule:
 * m_dirty says that something is untold, and m_pendingFlush says whether a queued callback still
 * exists to tell it. Methods that hold the world lock call others that take it again, so the lock
 * has to be reentrant.
 */
#include "EngineLib/Model/ModelContext.h"

#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"

namespace EngineLib
{

namespace
{
// Cuts the key at each separator and keeps empty segments: "x/y/z" gives x, y, z, while "x/" gives
// x and an empty name. The result has at least one part, even for an empty key, so callers may use
// parts.front() unchecked.
std::vector<std::string> SplitPath(const std::string& key)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t at = key.find(ModelContext::NESTED_KEYS_SEPARATOR, start);
        parts.push_back(key.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
        {
            return parts;
        }
        start = at + 1;
    }
}

std::shared_ptr<Core::ValueMap> NewLevel()
{
    auto level = std::make_shared<Core::ValueMap>();
    level->reserve(16);
    return level;
}

// Shared record for names that are gone: NonExistent, an empty key and no value.
const BlackboardValueEventData NOTHING{};

/// Marks every nested path of a removed value as gone, with no key and no value.
template <typename DirtyTable>
void MarkCleared(DirtyTable& dirty, const Core::Value& value, const std::string& path)
{
    // A value that is no map and a null map both end the recursion here.
    const auto* map = value.GetMap();
    if (map == nullptr || *map == nullptr)
    {
        return;
    }
    for (const auto& [key, entry] : **map)
    {
        std::string nested = path;
        nested += ModelContext::NESTED_KEYS_SEPARATOR;
        nested += key;
        // This goes straight into the table rather than through SetDirty, so no key-changed event
        // is raised. A name already marked keeps its place in the order and only its record is
        // replaced.
        dirty.insert_or_assign(nested, NOTHING);
        MarkCleared(dirty, entry, nested);
    }
}
} // namespace

ModelContext::ModelContext()
{
    m_blackboard->reserve(16);
    m_dirtyKeyValues.reserve(16);
}

void ModelContext::SetValue(const std::string& key, Core::Value value)
{
    Write(key, std::move(value));
}

void ModelContext::SetValues(const ModelContextBlackboard& values)
{
    // A failing entry ends the call; what was written before it stays written and dirty.
    try
    {
        for (const auto& [key, value] : values)
        {
            Write(key, value);
        }
    }
    catch (...)
    {
        Core::Debug::LogException(std::current_exception());
    }
}

void ModelContext::SetValues(const ModelContext& other)
{
    // A copy first: the other context may be this one, or be written while we read it. Unlike a map's, a
    // context's failures reach the caller.
    for (const auto& [key, value] : other.GetBlackboardCopy())
    {
        // The other context's lock was held only for the copy; Write takes the lock again for each
        // entry.
        Write(key, value);
    }
}

void ModelContext::SetValues(const tsl::ordered_map<std::string, std::string>& texts)
{
    try
    {
        for (const auto& [key, text] : texts)
        {
            Write(key, Core::Value(text));
        }
    }
    catch (...)
    {
        Core::Debug::LogException(std::current_exception());
    }
}

void ModelContext::SetValues(const Core::FieldOwner& object)
{
    // Flattening happens outside the map overload's try block, so an exception from it reaches the
    // caller, while one from writing the entries is logged there.
    SetValues(*ModelContextUtility::ToDisplayableType(object, false));
}

void ModelContext::SetValues(IModelContextConvertible& convertible)
{
    // `auto` drops the reference and copies the dictionary, so the loop does not depend on the
    // object leaving its own map unchanged while entries are written.
    const auto values = convertible.ToDictionary();
    for (const auto& [key, value] : values)
    {
        Write(key, value);
    }
}

// The order of the tests decides for an object that fits more than one: a convertible that is also
// a record is written from its own dictionary, not from its fields.
void ModelContext::SetValuesOf(const Core::Value& value)
{
    if (const auto* map = value.GetMap(); map != nullptr && *map != nullptr)
    {
        SetValues(**map);
    }
    else if (auto convertible = value.GetObject<IModelContextConvertible>())
    {
        SetValues(*convertible);
    }
    else if (auto record = value.GetObject<Core::Record>())
    {
        SetValues(*record);
    }
}

void ModelContext::SetBlackboard(std::shared_ptr<ModelContextBlackboard> blackboard)
{
    const Core::WorldLock::Guard world;
    if (blackboard != nullptr)
    {
        m_blackboard = std::move(blackboard);
    }
}

void ModelContext::CopyBlackboardTo(ModelContextBlackboard& target) const
{
    const Core::WorldLock::Guard world;
    for (const auto& [key, value] : *m_blackboard)
    {
        target.insert_or_assign(key, value);
    }
}

void ModelContext::CopyBlackboardFrom(const ModelContextBlackboard& source)
{
    // Held over the whole loop, so another thread that takes the lock sees none or all of the
    // entries, unless a write throws part way.
    const Core::WorldLock::Guard world;
    for (const auto& [key, value] : source)
    {
        Write(key, value);
    }
}

// Stores the value, then marks names in three steps: paths that vanished, the key itself, and the
// paths the new value holds. With "x/y/z" set to 5 on an empty context, x and x/y are created as
// maps, and the marks are y, z and x/y/z in that order, each carrying 5.
void ModelContext::Write(const std::string& key, Core::Value value)
{
    const Core::WorldLock::Guard world;
    // What the key held before, so that the paths it no longer holds are told they are gone.
    Core::Value before;
    if (key.find(NESTED_KEYS_SEPARATOR) == std::string::npos)
    {
        if (const auto found = m_blackboard->find(key); found != m_blackboard->end())
        {
            before = found->second;
        }
        m_blackboard->insert_or_assign(key, value);
    }
    else
    {
        const std::vector<std::string> parts = SplitPath(key);
        auto top = m_blackboard->find(parts.front());
        if (top == m_blackboard->end())
        {
            top = m_blackboard->emplace(parts.front(), NewLevel()).first;
        }
        // Points at the map pointer inside the stored value, so the insertions below change the
        // live tree. It turns null when a segment holds something other than a map, and that ends
        // the loop.
        const std::shared_ptr<Core::ValueMap>* level = top->second.GetMap();
        for (std::size_t i = 1; level != nullptr && *level != nullptr && i < parts.size(); ++i)
        {
            Core::ValueMap& current = **level;
            if (i + 1 == parts.size())
            {
                if (const auto found = current.find(parts[i]); found != current.end())
                {
                    before = found->second;
                }
                current.insert_or_assign(parts[i], value);
            }
            else
            {
                auto next = current.find(parts[i]);
                if (next == current.end())
                {
                    next = current.emplace(parts[i], NewLevel()).first;
                }
                level = next->second.GetMap();
            }
            // Listeners of a segment's bare name hear of a path write through it: views bound to "z" follow
            // "x/y/z" without knowing where their map sits, and screens rely on that.
            SetDirty(parts[i], value, {});
        }
        // The last segment leaves `level` as it was, so a null here means the walk was blocked
        // before it. The value has not been stored, and the full path is not marked.
        if (level == nullptr || *level == nullptr)
        {
            Core::Debug::LogError("We were trying to set a value to the ModelContext by passing nested keys, but one "
                                  "of the nested keys already had a value that wasn't a dictionary",
                                  Core::Value(DEBUG_FILTER));
            return;
        }
    }
    // If k held {a: 1, b: 2} and now gets {b: 3}, this marks k/a as gone, and the next two calls
    // mark k and k/b with their new values.
    SetDirtyGone(before, value, key);
    SetDirty(key, value, {});
    SetDirtyRecursive(value, key);
}

// Marks one name, `path` + "/" + `key` or just `key`, while the record carries `key` alone. A
// second mark before the flush replaces the record but keeps the name's first position, which
// gives listeners the last value in first-marked order.
void ModelContext::SetDirty(const std::string& key, const std::optional<Core::Value>& value, std::string_view path,
                            UpdateValueEventType type)
{
    // Comes before the event, so a main-thread handler of the event already finds the context
    // dirty. The record itself is stored only after the event.
    PrepareNotifyChange();
    RaiseKeyChanged();
    std::string name = path.empty() ? key : JoinPath(path, key);
    m_dirtyKeyValues.insert_or_assign(std::move(name), BlackboardValueEventData{type, key, value});
}

std::string ModelContext::JoinPath(std::string_view path, std::string_view key)
{
    // The builder is only scratch: a nested walk takes a builder per level, more levels than the ring holds.
    std::string& builder = m_stringBuilderPool.GetStringBuilder();
    builder.clear();
    builder.append(path);
    builder += NESTED_KEYS_SEPARATOR;
    builder.append(key);
    return builder;
}

// Walks depth first, a parent before its children: {a: {b: 1}} under k marks k/a, then k/a/b. For
// NonExistent the values are left out of the records, since the map passed in is the one being
// dropped.
void ModelContext::SetDirtyRecursive(const Core::Value& value, const std::string& path, UpdateValueEventType type)
{
    const auto* map = value.GetMap();
    if (map == nullptr || *map == nullptr)
    {
        return;
    }
    for (const auto& [key, entry] : **map)
    {
        if (type == UpdateValueEventType::Modified)
        {
            SetDirty(key, entry, path);
        }
        else
        {
            SetDirty(key, std::nullopt, path, type);
        }
        SetDirtyRecursive(entry, JoinPath(path, key), type);
    }
}

// Compares the old and new maps level by level and marks only what disappeared. A key present in
// both is not marked here, but its children are compared in turn, so a map replaced by a number
// reports the paths below it as gone.
void ModelContext::SetDirtyGone(const Core::Value& before, const Core::Value& after, const std::string& path)
{
    const auto* old = before.GetMap();
    if (old == nullptr || *old == nullptr)
    {
        return;
    }
    const auto* now = after.GetMap();
    // Stays null when the new value is no map or a null map; then all entries of the old map count
    // as gone.
    const Core::ValueMap* kept = now != nullptr ? now->get() : nullptr;
    // The same map object on both sides has nothing to compare.
    if (kept == old->get())
    {
        return;
    }
    for (const auto& [key, entry] : **old)
    {
        const std::string nested = JoinPath(path, key);
        // The iterator is meaningful only when `kept` is set; the test below checks that first.
        const auto still = kept != nullptr ? kept->find(key) : Core::ValueMap::const_iterator();
        if (kept == nullptr || still == kept->end())
        {
            SetDirty(key, std::nullopt, path, UpdateValueEventType::NonExistent);
            SetDirtyRecursive(entry, nested, UpdateValueEventType::NonExistent);
        }
        else
        {
            SetDirtyGone(entry, still->second, nested);
        }
    }
}

void ModelContext::RaiseKeyChanged()
{
    // Tested before the thread check, so worker writes post nothing while nobody listens.
    if (m_onContextKeyChanged.Empty())
    {
        return;
    }
    if (Core::MainThreadContext::IsMainThread())
    {
        m_onContextKeyChanged.Invoke();
        return;
    }
    // The posted call may run after the context is destroyed, so it carries a handle and looks the
    // context up again. Each mark posts its own call; they are not merged.
    Core::MainThreadContext::Post(
        [handle = HandleAs<ModelContext>()]
        {
            if (ModelContext* context = handle.Get())
            {
                context->m_onContextKeyChanged.Invoke();
            }
        });
}

// Makes sure a flush is coming. Being dirty is not enough to return early: the ticket must also be
// alive, because a queued callback can be dropped without running.
void ModelContext::PrepareNotifyChange()
{
    if (m_dirty && !m_pendingFlush.expired())
    {
        return;
    }
    m_dirty = true;
    if (Core::MainThreadContext::IsMainThread())
    {
        QueueFlush();
        return;
    }
    // Routines and the frame lists are the main thread's: a worker's write asks it to queue the flush.
    Core::MainThreadContext::Post(
        [handle = HandleAs<ModelContext>()]
        {
            // Several worker writes can post this before the main thread gets to it. The first one
            // queues the flush and the later ones find its ticket alive.
            if (ModelContext* context = handle.Get(); context != nullptr && context->m_pendingFlush.expired())
            {
                context->QueueFlush();
            }
        });
}

void ModelContext::QueueFlush()
{
    // The queued callback owns the ticket and the context only watches it. If the callback is
    // discarded, the ticket expires, and that is how PrepareNotifyChange and OnUpdate notice that
    // the flush is lost.
    auto ticket = std::make_shared<FlushTicket>();
    m_pendingFlush = ticket;
    BehaviourExtensions::RunOnEndOfFrameEx(
        *this,
        [handle = HandleAs<ModelContext>(), ticket]
        {
            if (ModelContext* context = handle.Get())
            {
                context->NotifyContextChangeExecution();
            }
        },
        1);
}

void ModelContext::OnUpdate()
{
    // The scheduler drops its queued work in a soft restart; a context still dirty with no flush queued
    // would otherwise keep its views stale until its next write.
    if (m_dirty && m_pendingFlush.expired())
    {
        QueueFlush();
    }
}

void ModelContext::NotifyContextChangeExecution()
{
    // A queued flush can find its work already done, for example by ClearValues, which flushes
    // directly.
    if (!m_dirty)
    {
        return;
    }
    const std::int64_t frame = Manager().Clock().frameCount;
    if (frame != m_flushFrame)
    {
        m_flushFrame = frame;
        m_flushesThisFrame = 0;
    }
    // Direct calls count as well as queued ones. With a limit of 8, the ninth call in a frame
    // returns here with m_dirty still set, so OnUpdate queues the flush again.
    if (m_flushesThisFrame >= MAX_FLUSHES_PER_FRAME)
    {
        // Listeners keep writing what they hear; the rest waits for the next frame's update.
        m_pendingFlush.reset();
        return;
    }
    ++m_flushesThisFrame;
    // Both are reset before any listener runs. Otherwise a listener's write would find the context
    // dirty with a live ticket, and PrepareNotifyChange would queue nothing for it.
    m_dirty = false;
    m_pendingFlush.reset();

    // The snapshot owns this flush's names; what listeners write meanwhile starts the next flush.
    tsl::ordered_map<std::string, BlackboardValueEventData> snapshot;
    snapshot.reserve(16);
    snapshot.swap(m_dirtyKeyValues);
    for (const auto& [name, payload] : snapshot)
    {
        Deliver(name, payload);
    }

    // An any-change handler may destroy the context. m_life dies with it, so the check after each
    // handler ends the call before another member is touched.
    const std::weak_ptr<int> life = m_life;
    // The loop runs over a copy, so handlers may subscribe or unsubscribe while it runs. Such a
    // change takes effect from the next flush.
    const auto anyChange = m_anyChange;
    for (const auto& entry : anyChange)
    {
        try
        {
            entry.second();
        }
        catch (...)
        {
            Core::Debug::LogException(std::current_exception());
        }
        if (life.expired())
        {
            return;
        }
    }
    m_onContextChangedNotification.Invoke();
}

void ModelContext::Deliver(const std::string& name, const BlackboardValueEventData& payload)
{
    const auto listeners = m_registeredKeyChangeListeners.find(name);
    if (listeners == m_registeredKeyChangeListeners.end())
    {
        return;
    }
    // By index up to the current count: a listener added to this list during the walk is called too.
    for (std::size_t i = 0; i < listeners->second.size(); ++i)
    {
        // Copied out because a listener that registers another for this key can make the vector
        // move its elements during the call.
        const ContextKeyChangedCallback callback = listeners->second[i];
        try
        {
            callback(payload);
        }
        catch (...)
        {
            Core::Debug::LogException(std::current_exception());
        }
    }
}

// Removes a top-level entry only: the key is not split at separators, and an unknown key marks
// nothing. The nested names are marked before the erase, while the value can still be read.
void ModelContext::ClearValue(const std::string& key)
{
    {
        const Core::WorldLock::Guard world;
        const auto found = m_blackboard->find(key);
        if (found == m_blackboard->end())
        {
            return;
        }
        // A removal is no write: it marks the names it empties without raising the key-changed event, and its
        // nested paths are told that they are gone without a key of their own.
        MarkCleared(m_dirtyKeyValues, found->second, key);
        m_dirtyKeyValues.insert_or_assign(
            key, BlackboardValueEventData{UpdateValueEventType::NonExistent, key, std::nullopt});
        m_blackboard->erase(found);
    }
    PrepareNotifyChange();
}

void ModelContext::ClearValues(bool notify)
{
    const Core::WorldLock::Guard world;
    if (!notify)
    {
        // Empties the dictionary in place, so holders of Blackboard() see it empty too. Marks
        // already waiting for a flush stay as they are.
        m_blackboard->clear();
        return;
    }
    // Has to run before the clear, because the names to tell are read from the values.
    SetAllKeysDirty();
    m_blackboard->clear();
    // A key-changed handler run by the marking above may have flushed already; setting this again
    // lets the flush below pass its first check.
    m_dirty = true;
    for (auto it = m_dirtyKeyValues.begin(); it != m_dirtyKeyValues.end(); ++it)
    {
        // The records become blank, including those marked before this call, so listeners get no
        // key here, unlike with ClearValue. tsl's ordered_map gives write access to a mapped value
        // through value(), not through the iterator's pair.
        it.value() = NOTHING;
    }
    NotifyContextChangeExecution();
}

// Marks the one top-level name with its current value. Paths nested under it are not marked,
// unlike in SetAllKeysDirty, and an unknown key is ignored.
void ModelContext::SetKeyDirty(const std::string& key)
{
    const Core::WorldLock::Guard world;
    const auto found = m_blackboard->find(key);
    if (found != m_blackboard->end())
    {
        SetDirty(key, found->second, {});
    }
}

void ModelContext::SetAllKeysDirty()
{
    const Core::WorldLock::Guard world;
    // Called outside the loop so that an empty context also gets a flush, and with it the
    // any-change handlers and the changed notification.
    PrepareNotifyChange();
    for (const auto& [key, value] : *m_blackboard)
    {
        SetDirty(key, value, {});
        SetDirtyRecursive(value, key);
    }
}

// The key is matched as a whole against marked names, so "x/y" and "y" are separate lists. Nothing
// is replayed for a value already present, and a callback registered twice is called twice. The
// lists take no lock, so registration belongs on the main thread, where the flush walks them.
void ModelContext::RegisterForKeyChanged(const std::string& key, ContextKeyChangedCallback callback)
{
    auto& list = m_registeredKeyChangeListeners[key];
    if (list.capacity() == 0)
    {
        list.reserve(8);
    }
    list.push_back(std::move(callback));
}

void ModelContext::UnregisterForKeyChanged(const std::string& key, const ContextKeyChangedCallback& callback)
{
    const auto found = m_registeredKeyChangeListeners.find(key);
    if (found == m_registeredKeyChangeListeners.end())
    {
        return;
    }
    auto& list = found->second;
    // Removes the first equal callback only, so each registration needs its own removal.
    const auto at = std::find(list.begin(), list.end(), callback);
    if (at != list.end())
    {
        list.erase(at);
    }
}

Core::Subscription ModelContext::SubscribeAnyChange(std::function<void()> handler)
{
    // std::function objects cannot be compared with each other, so an id identifies the entry to
    // remove.
    const std::uint64_t id = ++m_nextAnyChangeId;
    m_anyChange.emplace_back(id, std::move(handler));
    return Core::Subscription(
        [life = std::weak_ptr<int>(m_life), this, id]
        {
            // The subscription may outlive the context; `this` is used only while m_life exists.
            if (!life.expired())
            {
                std::erase_if(m_anyChange, [id](const auto& entry) { return entry.first == id; });
            }
        });
}

ModelContextBlackboard ModelContext::GetBlackboardCopy() const
{
    const Core::WorldLock::Guard world;
    return *m_blackboard;
}

std::optional<Core::Value> ModelContext::operator[](std::string_view key) const
{
    const Core::WorldLock::Guard world;
    const auto found = m_blackboard->find(std::string(key));
    return found != m_blackboard->end() ? std::optional<Core::Value>(found->second) : std::nullopt;
}

bool ModelContext::Empty() const
{
    const Core::WorldLock::Guard world;
    return m_blackboard->empty();
}

// Follows the segments down from `data` and returns a pointer to the stored value, or null when a
// segment is absent or an intermediate one is neither a map nor a record. The pointer may lead
// into m_flattenedOnPath, which the next call clears, so use it before searching again and while
// the lock is held.
const Core::Value* ModelContext::FindPath(const std::string& key, const ModelContextBlackboard& data) const
{
    const ModelContextBlackboard* level = &data;
    m_flattenedOnPath.clear();
    const std::vector<std::string> parts = SplitPath(key);
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const auto found = level->find(parts[i]);
        if (found == level->end())
        {
            return nullptr;
        }
        if (i + 1 == parts.size())
        {
            return &found->second;
        }
        const auto* nested = found->second.GetMap();
        if (nested != nullptr && *nested != nullptr)
        {
            level = nested->get();
            continue;
        }
        // An object on the way is searched through the values it shows.
        auto record = found->second.GetObject<Core::Record>();
        if (record == nullptr)
        {
            return nullptr;
        }
        // Kept in the member because the flattened map has no other owner here, and both `level`
        // and the returned pointer may point into it.
        m_flattenedOnPath.push_back(ModelContextUtility::ToDisplayableType(*record, false));
        level = m_flattenedOnPath.back().get();
    }
    return nullptr;
}

void ModelContext::OnEnable()
{
    // Changes left untold from before are still marked. If an older flush is also still queued,
    // whichever runs second finds m_dirty unset and returns, unless there were new writes.
    if (m_dirty)
    {
        QueueFlush();
    }
}

void ModelContext::OnDisable()
{
    // Comes before the clear is queued, so stopping the routines cannot affect that request.
    StopAllRoutines();
    if (m_clearWhenDisabled && !Empty())
    {
        // Emptiness is tested now but the clear runs at the end of the frame, so it also removes
        // values written in between. Being a notifying clear, it tells listeners that their keys
        // are gone.
        BehaviourExtensions::RunOnEndOfFrameEx(
            *this,
            [handle = HandleAs<ModelContext>()]
            {
                if (ModelContext* context = handle.Get())
                {
                    context->ClearValues(true);
                }
            },
            0);
    }
}

QUARRIN_DEFINE_COMPONENT(
    ModelContext, "EngineLib.ModelContext", Engine::Component,
    QUARRIN_FIELDS(Field<&ModelContext::m_clearWhenDisabled>("m_clearWhenDisabled", 0),
                   Field<&ModelContext::m_onContextKeyChanged>("m_onContextKeyChanged", 0),
                   Field<&ModelContext::m_onContextChangedNotification>("m_onContextChangedNotification", 0)),
    QUARRIN_OPERATIONS(Operation<&ModelContext::SetAllKeysDirty>("SetAllKeysDirty")))

} // namespace EngineLib
