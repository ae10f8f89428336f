#pragma once
/// What the offline server reads and writes of the running session: the
/// player's party and standings, as the session data holds them for the
/// screens.

#include "ClientLib/Offline/DebugOfflineConnectionManager.h"
#include "ModelBinding/Session/SessionData.h"

namespace Scripts
{

class OfflinePlayerSession final : public Core::IOfflinePlayerSession
{
public:
    /// The session data lives in the same registry as the offline server, for the whole process.
    explicit OfflinePlayerSession(ModelBinding::SessionData& session) : m_session(session) {}

    std::shared_ptr<Core::EntityInstance> PlayerLoadout() const override { return m_session.playerLoadout.Value(); }
    void SetLeaderboardParticipation(std::vector<Core::ParticipantPtr> participation) override
    {
        m_session.playerLeaderboardParticipation.SetValue(
            std::make_shared<std::vector<Core::ParticipantPtr>>(std::move(participation)));
    }

private:
    ModelBinding::SessionData& m_session;
};

} // namespace Scripts
