#pragma once
/// Offered by the back button during a walk of a dungeon that may be left:
/// leave for free, which counts as a loss, or pay the dungeon's safe-exit
/// cost, which counts as a withdrawal and keeps the rewards.
///
/// Kept as the game has always shown it: the paid button's state is decided
/// against the party's boosts, while the payment itself is resolved against
/// the walk's, so a button may be enabled and still find the price too high;
/// the missing-resources popup then says so and nothing changes.

#include <memory>

#include "Engine/Widgets/UIButton.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "SharedLib/Dungeons/DungeonSession.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Scripts
{

class ExpeditionWithdrawScreen final : public UIScreen
{
    QUARRIN_COMPONENT(ExpeditionWithdrawScreen)

public:
    static inline const char* const DUNGEON_KEY = "Dungeon";

    Engine::Handle<Engine::UIButton> paidButton;

    void Setup(std::shared_ptr<Core::IDungeonSession> session,
               std::shared_ptr<const Core::Data::DungeonDefinition> definition);
    /// Leaves at once; the walk counts as lost.
    void OnExitSelected();
    /// Pays the safe exit and leaves; nothing happens when the walk's price cannot be paid.
    void OnPaidExitSelected();

    void OnPop() override;

private:
    std::shared_ptr<Core::IDungeonSession> dungeonSession;
    std::shared_ptr<const Core::Data::DungeonDefinition> dungeonDefinition;
};

} // namespace Scripts
