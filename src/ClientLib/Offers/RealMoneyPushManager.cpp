/*
 * Counts points per category from the game's events and queues an offer screen when a rule reaches
 * its goal. StartSystem indexes the rules by event name and reads the stored record, so events
 * raised before it find no rule. Event then drops an expired record, adds points, may pick and
 * queue an offer through PushScreen, and saves. The push itself waits for a later frame in which
 * no screen is in transition.
 */
#include "ClientLib/Offers/RealMoneyPushManager.h"

#include <random>

#include <nlohmann/json.hpp>

#include "CoreLib/Log/Debug.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace Core
{

void RealMoneyPushManager::Describe(Systems::SystemDescription& description)
{
    description.Start("StartSystem", &RealMoneyPushManager::StartSystem);
}

RealMoneyPushManager::RealMoneyPushManager(Services services) : m_services(std::move(services))
{
    if (!m_services.draw)
    {
        // std::function needs a callable that can be copied; the shared pointer makes the copies
        // draw from one generator instead of repeating its sequence.
        m_services.draw = [generator = std::make_shared<std::mt19937>(std::random_device{}())](float limit)
        { return std::uniform_real_distribution<float>(0.0F, limit)(*generator); };
    }
}

RealMoneyPushManager::~RealMoneyPushManager() = default;

RealMoneyPushManager::StoredData RealMoneyPushManager::NewRecord() const
{
    StoredData record;
    record.timeStamp = m_services.clock->UtcNowMilliseconds();
    return record;
}

std::shared_ptr<Dependency::JobExecutionState> RealMoneyPushManager::StartSystem()
{
    // Cleared first, or a second start would list the rules twice and count double points.
    m_rulesByEvent.clear();
    std::vector<Rule> rules;
    if (const auto data = m_services.gameData->Ref())
    {
        data->GetAllOfType(rules);
    }
    for (const Rule& rule : rules)
    {
        m_rulesByEvent[rule->objectiveType.str()].push_back(rule);
    }

    m_stored = NewRecord();
    if (m_services.preferences->HasKey(PREFERENCE_KEY))
    {
        // With exceptions switched off, bad text parses to a discarded value; the at() calls then
        // throw and land in the catch. Reading into a local record keeps m_stored whole when a
        // later field fails.
        const nlohmann::json json =
            nlohmann::json::parse(m_services.preferences->GetString(PREFERENCE_KEY), nullptr, false);
        try
        {
            StoredData read;
            read.pointsByCategory = json.at("pointsByCategory").get<std::map<std::string, float, std::less<>>>();
            read.numShownByName = json.at("numShownByName").get<std::map<std::string, std::int32_t, std::less<>>>();
            read.timeStamp = json.at("timeStamp").get<std::int64_t>();
            m_stored = std::move(read);
        }
        catch (const std::exception&)
        {
            // An unreadable record starts afresh: the counters only time the offers, nothing is lost that matters.
            Debug::LogWarning("The stored offer points could not be read; they start again from nothing");
        }
    }
    return Dependency::JobExecutionState::Completed();
}

void RealMoneyPushManager::ApplyExpiry()
{
    const auto data = m_services.gameData->Ref();
    const auto tuning = data != nullptr ? data->GetGlobalTuning() : nullptr;
    if (tuning == nullptr)
    {
        return;
    }
    const auto value = tuning->globalVariables.find(std::string(EXPIRY_KEY));
    if (value == tuning->globalVariables.end())
    {
        return;
    }
    double seconds = 0.0;
    try
    {
        seconds = std::stod(value->second);
    }
    catch (const std::exception&)
    {
        return;
    }
    // The record's age on the device's clock; a record from the future (a clock set back) is as good as expired.
    const std::int64_t age = m_services.clock->UtcNowMilliseconds() - m_stored.timeStamp;
    // Age counts from the record's making, not its last change: with 3600 seconds it goes at
    // 3600000 ms, even if points were added just before. Zero or less means no expiry.
    if (seconds > 0.0 && (age < 0 || static_cast<double>(age) / 1000.0 >= seconds))
    {
        m_stored = NewRecord();
    }
}

void RealMoneyPushManager::Event(std::string_view eventName, ContextContainer& context)
{
    ApplyExpiry();
    const auto listening = m_rulesByEvent.find(eventName);
    if (listening == m_rulesByEvent.end())
    {
        return;
    }
    for (const Rule& rule : listening->second)
    {
        if (!rule->condition.str().empty() && !m_services.conditions->Evaluate(rule->condition.str(), context))
        {
            continue;
        }
        // A reference into the map, whose nodes stay put. When PushScreen zeroes the category, a
        // later rule in this loop that shares it starts from 0.
        float& points = m_stored.pointsByCategory[rule->pointsCategory.str()];
        points += rule->points;
        const auto shown = m_stored.numShownByName.find(rule->name.str());
        // With a target of 100 and a multiplier of 1.5 the goal is 100 at first, 150 after one
        // showing and 300 after two. A count of 0 needs the plain target, since multiplying would
        // make the goal 0.
        const float goal = shown == m_stored.numShownByName.end() || shown->second == 0
                               ? rule->pointsTarget
                               : rule->pointsTarget * (rule->pointsMultiplier * static_cast<float>(shown->second));
        if (points >= goal)
        {
            AddForPush(rule);
        }
    }
    Save();
}

void RealMoneyPushManager::AddForPush(const Rule& rule)
{
    m_waitingForPush.push_back(rule);
    PushScreen();
}

void RealMoneyPushManager::PushScreen()
{
    if (m_waitingForPush.empty())
    {
        return;
    }
    float total = 0.0F;
    for (const Rule& rule : m_waitingForPush)
    {
        total += rule->pointsTarget;
    }
    // A pick weighted by target: with 100 and 300 waiting, a draw of 250 passes the first, leaves
    // 150 and takes the second.
    float remaining = m_services.draw(total);
    Rule picked;
    for (const Rule& rule : m_waitingForPush)
    {
        if (rule->pointsTarget >= remaining)
        {
            picked = rule;
            break;
        }
        remaining -= rule->pointsTarget;
    }
    if (picked != nullptr && !picked->templateName.str().empty())
    {
        WaitThenPush(picked->templateName.str(), picked->purchaseName.str());
        // Count and points change when the offer is queued, not when it appears; Event saves them
        // afterwards. A rule without a template leaves both alone.
        m_stored.numShownByName[picked->name.str()] += 1;
        m_stored.pointsByCategory[picked->pointsCategory.str()] = 0.0F;
    }
    m_waitingForPush.clear();
}

void RealMoneyPushManager::WaitThenPush(std::string templateName, std::string purchaseName)
{
    // The push runs on the main thread, whichever thread raised the event, and carries only the names it needs.
    std::weak_ptr<bool> alive = m_alive;
    m_services.scheduler->RunAfterFrames(1,
                                         [this, alive, templateName, purchaseName]
                                         {
                                             // Tested before a member is touched, since the
                                             // manager may be gone by this frame; m_alive expires
                                             // with it.
                                             if (alive.expired())
                                             {
                                                 return;
                                             }
                                             if (m_services.screens->AnyScreenTransitioning())
                                             {
                                                 WaitThenPush(templateName, purchaseName);
                                                 return;
                                             }
                                             m_services.screens->PushOffer(templateName, purchaseName);
                                         });
}

void RealMoneyPushManager::Save()
{
    const nlohmann::json json{{"pointsByCategory", m_stored.pointsByCategory},
                              {"numShownByName", m_stored.numShownByName},
                              {"timeStamp", m_stored.timeStamp}};
    m_services.preferences->SetString(PREFERENCE_KEY, json.dump());
    m_services.preferences->Save();
}

} // namespace Core
