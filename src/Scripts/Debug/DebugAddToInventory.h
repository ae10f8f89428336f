#pragma once
/// A debug panel's grant: what a designer names (an obtainables definition or
/// a probability tree) is added to the player's inventory and sent to the game
/// server in a `DebugAddObtainablesRequest`, whose reply is ignored. A name
/// that is both is granted twice, once as each. What did not fit is reported
/// in the error log.
///
/// Its services are taken once the game has loaded; until then it grants
/// nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Scene/Component.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{
class IConnectionManager;
class IInventoryManager;
class IProbability;
class IRulesSystem;
namespace Data
{
class IGameData;
}
} // namespace Core

namespace ModelBinding
{
class SessionData;
}

namespace Scripts
{

class DebugAddToInventory final : public Engine::Component
{
    QUARRIN_COMPONENT(DebugAddToInventory)

public:
    /// Bound to the name input's change.
    void SetAdd(std::string input) { addName = std::move(input); }
    /// Bound to the add button.
    void AddToInventory();

    std::optional<std::string> addName;

protected:
    void OnCreate() override;

private:
    void TakeServices();
    /// Grants an obtainables definition; false when there is none of that name.
    bool AddDefinition(std::vector<Core::Data::Obtainable>& overflow);
    /// Grants a draw of the tree; false when there is no tree of that name.
    bool AddTreeDraw(std::vector<Core::Data::Obtainable>& overflow);
    void Send(const std::vector<Core::Data::Obtainable>& obtainables);
    void ReportOverflow(const std::vector<Core::Data::Obtainable>& overflow) const;

    Core::IInventoryManager* m_inventory = nullptr;
    std::shared_ptr<const Core::Data::IGameData> m_gameData;
    Core::IProbability* m_probability = nullptr;
    ModelBinding::SessionData* m_sessionData = nullptr;
    Core::IRulesSystem* m_rulesManager = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Scripts
