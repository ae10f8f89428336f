#pragma once
/// The presentation data of everything a fight can show, as dictionaries by
/// aesthetic name, loaded before the fight so that it never waits for a load.
///
/// Before a fight the walk visits both parties, their equipment, statuses,
/// abilities, the rules these run and what the rules can spawn or add, each
/// definition once, and caches the aesthetic each one names. During the fight
/// `GetAesthetic` answers from the cache on any thread, and loads a name the
/// walk did not reach on the main thread. A name that loads nothing is cached
/// as none, so it is not asked for again. The cache lives as long as the
/// process.

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <tsl/ordered_map.h>

#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/Task.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"

namespace Scripts
{

using AestheticDictionary = std::shared_ptr<const EngineLib::AestheticData::Dictionary>;

class AestheticCache
{
public:
    /// Loads an aesthetic by name (the presentation data's asset); none when there is none.
    using Loader = std::function<Core::Task<std::shared_ptr<EngineLib::AestheticData>>(std::string name)>;

    void SetLoader(Loader loader) { m_loader = std::move(loader); }
    /// Starts the loads of everything both parties can show, then walks them in order, caching each; main thread.
    Core::Task<> Populate(Core::EntityPtr left, Core::EntityPtr right);
    /// The cached dictionary, or none; any thread.
    AestheticDictionary Get(const std::string& name) const;
    /// The dictionary: at once when cached, else once `post` has loaded it on the main thread; a name that
    /// loads nothing never completes. Any thread.
    Core::AwaitToken<AestheticDictionary> GetAesthetic(const std::string& name,
                                                       const std::function<void(std::function<void()>)>& post);
    bool Contains(const std::string& name) const;
    size_t LoadCount() const { return m_loads; }

    static bool TryGetFloat(const AestheticDictionary& aesthetic, std::string_view key, float& value);
    static float GetFloat(const AestheticDictionary& aesthetic, std::string_view key, float fallback = 0.0F);
    static bool GetBool(const AestheticDictionary& aesthetic, std::string_view key);
    static std::string GetString(const AestheticDictionary& aesthetic, std::string_view key);
    static bool Has(const AestheticDictionary& aesthetic, std::string_view key);

    static const std::set<std::string, std::less<>>& RuleFunctionsThatAddStatuses();

private:
    struct Walk;

    Core::Task<> Cache(std::string name);
    /// Starts the load of a name that is neither cached nor on its way; `Cache` takes it over.
    void Start(const std::string& name);

    Loader m_loader;
    /// Loads started and not yet taken over, by name; main thread only.
    std::map<std::string, Core::Task<std::shared_ptr<EngineLib::AestheticData>>, std::less<>> m_started;
    mutable std::mutex m_mutex;
    tsl::ordered_map<std::string, AestheticDictionary> m_aestheticDataByName;
    size_t m_loads = 0;
};

} // namespace Scripts
