#pragma once
/// Views that fill a context with display data they make or fetch: an entity
/// (from the entity itself, its owned row or an obtainable of it), a player's
/// public profile, and a player's standing in a leaderboard from the server.
/// Conversions and fetches are the view's own waits: the last one started is
/// written, on the main thread, and a view that is gone writes nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "ModelBinding/Views/ModelView.h"

namespace Core
{
class EntityInstance;
}

namespace ModelBinding
{

class ModelContextEntityView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelContextEntityView)

public:
    Engine::Handle<ModelContext> targetModelContext;
    /// Adds "Debug": the boosts of the entity's map and of every map above it.
    bool isDebug = false;

protected:
    void StartView() override;
    void OnDestroy() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void Write(const DisplayDictionary& values, const Core::Value& shown);
    /// Lets go of the entities this view made to show obtainables, all but `kept`.
    void ReleaseMade(const Core::EntityInstance* kept);

    bool m_cleared = false;
    /// Entities made only to be shown: their own contexts hold them, so the view breaks that ring when they go.
    std::vector<std::shared_ptr<Core::EntityInstance>> m_made;
};

class ModelPlayerInfoView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelPlayerInfoView)

public:
    std::string playerIdKey;

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void OnPlayerId(const BlackboardValueEventData& eventData);
    void Fetch(std::int64_t playerId);
    EngineLib::ContextKeyChangedCallback PlayerIdCallback() { return {this, &ModelPlayerInfoView::OnPlayerId}; }
};

class ModelLeaderboardParticipantView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelLeaderboardParticipantView)

public:
    std::string playerIdKey;
    std::string leaderboardIdKey;

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void OnPlayerId(const BlackboardValueEventData& eventData);
    void OnLeaderboardId(const BlackboardValueEventData& eventData);
    void Fetch(std::int64_t playerId, std::int32_t leaderboardId);
    EngineLib::ContextKeyChangedCallback PlayerIdCallback()
    {
        return {this, &ModelLeaderboardParticipantView::OnPlayerId};
    }
    EngineLib::ContextKeyChangedCallback LeaderboardIdCallback()
    {
        return {this, &ModelLeaderboardParticipantView::OnLeaderboardId};
    }
};

} // namespace ModelBinding
