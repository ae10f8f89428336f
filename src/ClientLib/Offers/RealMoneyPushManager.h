#pragma once
/// Decides when to show the player a promotional real-money offer. Each push
/// rule of the game data listens to one objective event and, while its
/// condition holds, adds points to its category; when the category reaches
/// the rule's goal the offer's screen is pushed. The goal grows with every
/// showing. Points and show counts are kept in the preferences between runs.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Time/Clock.h"
#include "CoreLib/Values/Object.h"
#include "Platform/Preferences/IPreferences.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Economy/RealMoneyPushDefinition.h"

namespace Core
{

/// Where an offer's screen goes: the screen layer as the push needs it.
class IOfferScreens
{
public:
    virtual ~IOfferScreens() = default;
    virtual bool AnyScreenTransitioning() const = 0;
    /// Pushes the screen `templateName` on the default layer, filled with the display values of the offer.
    virtual void PushOffer(std::string templateName, std::string purchaseName) = 0;
};

class IRealMoneyPushManager
{
    QUARRIN_SYSTEM_NAME(IRealMoneyPushManager, "Core.IRealMoneyPushManager")

public:
    virtual ~IRealMoneyPushManager() = default;
    virtual void Event(std::string_view eventName, ContextContainer& context) = 0;
};

class RealMoneyPushManager final : public IRealMoneyPushManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(RealMoneyPushManager, "Core.RealMoneyPushManager")

    static constexpr std::string_view PREFERENCE_KEY = "RealMoneyPushLocalData";
    static constexpr std::string_view EXPIRY_KEY = "RealMoneyPushExperationSeconds";

    struct StoredData
    {
        std::map<std::string, float, std::less<>> pointsByCategory;
        std::map<std::string, std::int32_t, std::less<>> numShownByName;
        /// When the record was made, in UTC milliseconds.
        std::int64_t timeStamp = 0;
    };

    struct Services
    {
        std::shared_ptr<DataRef<Data::IGameData>> gameData;
        IConditionLibrary* conditions = nullptr;
        Platform::IPreferences* preferences = nullptr;
        IBehaviourUtility* scheduler = nullptr;
        const IClock* clock = nullptr;
        IOfferScreens* screens = nullptr;
        /// A draw from 0 to `limit`; by default the process's own generator, never the rules' seeded one.
        std::function<float(float limit)> draw;
    };

    explicit RealMoneyPushManager(Services services);
    ~RealMoneyPushManager() override;

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void Event(std::string_view eventName, ContextContainer& context) override;

    const StoredData& Stored() const { return m_stored; }

private:
    using Rule = std::shared_ptr<const Data::RealMoneyPushDefinition>;

    StoredData NewRecord() const;
    void ApplyExpiry();
    void AddForPush(const Rule& rule);
    void PushScreen();
    void WaitThenPush(std::string templateName, std::string purchaseName);
    void Save();

    Services m_services;
    std::map<std::string, std::vector<Rule>, std::less<>> m_rulesByEvent;
    StoredData m_stored;
    std::vector<Rule> m_waitingForPush;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Core
