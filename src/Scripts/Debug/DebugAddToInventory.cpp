/*
 * Grants the player whatever a typed name stands for, as a debug tool: the contents of an
 * obtainables definition, one draw from a probability tree, or both if the name fits both.
 * Services are fetched once loading is over and held as plain pointers; AddToInventory does
 * nothing until all five are there. Each grant goes into the local inventory and, through Send, to
 * the server as a request. What did not fit is gathered in one list and logged at the end.
 */
#include "Scripts/Debug/DebugAddToInventory.h"

#include <utility>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "ModelBinding/Session/SessionData.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "SharedLib/Probability/IProbability.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(DebugAddToInventory, "Scripts.DebugAddToInventory", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&DebugAddToInventory::SetAdd>("SetAdd"),
                                            Operation<&DebugAddToInventory::AddToInventory>("AddToInventory")))

namespace
{
// Both the tree draw and the inventory read the grant's source from the context.
constexpr const char* SOURCE = "Source";
constexpr const char* DEBUG_SOURCE = "DebugAdd";
} // namespace

void DebugAddToInventory::OnCreate()
{
    // The callback can outlive this component. The weak pointer expires along with m_alive, so a
    // late call sees that and never touches the captured this.
    std::weak_ptr<bool> alive = m_alive;
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [this, alive]
        {
            if (!alive.expired())
            {
                TakeServices();
            }
        });
}

// Looks all the services up afresh and overwrites all five pointers, with null for one that is not
// registered. The shared pointers are locals, so the component does not keep a service alive.
void DebugAddToInventory::TakeServices()
{
    // A panel shown without a running game finds none of them, and its grant then does nothing.
    using Core::Systems::GameSystems;
    std::shared_ptr<Core::IInventoryManager> inventory;
    std::shared_ptr<Core::DataRef<Core::Data::IGameData>> reference;
    std::shared_ptr<Core::IProbability> probability;
    std::shared_ptr<ModelBinding::SessionData> session;
    std::shared_ptr<Core::IRulesSystem> rules;
    GameSystems::TryGet(inventory);
    GameSystems::TryGet(reference);
    GameSystems::TryGet(probability);
    GameSystems::TryGet(session);
    GameSystems::TryGet(rules);
    m_inventory = inventory.get();
    m_gameData = reference != nullptr ? reference->Ref() : nullptr;
    m_probability = probability.get();
    m_sessionData = session.get();
    m_rulesManager = rules.get();
}

void DebugAddToInventory::AddToInventory()
{
    if (!addName.has_value())
    {
        Core::Debug::LogError("Enter the name of an ObtainablesDefinition or Probability Tree");
        return;
    }
    if (m_inventory == nullptr || m_gameData == nullptr || m_probability == nullptr || m_sessionData == nullptr ||
        m_rulesManager == nullptr)
    {
        return;
    }
    // The stored inventory has to be loaded before the first grant, so that the grant is added to
    // what the player already owns.
    if (m_sessionData->playerInventory.Value() == nullptr)
    {
        m_inventory->LoadFromLocalStorage(1, std::make_shared<Core::BoostMap>());
        static_cast<void>(m_sessionData->UpdateInventoryScriptables());
    }

    std::vector<Core::Data::Obtainable> overflow;
    // Both lookups are run and stored before they are tested. Joined directly with an or, a name
    // found as a definition would never be tried as a tree.
    const bool definition = AddDefinition(overflow);
    const bool tree = AddTreeDraw(overflow);
    if (!definition && !tree)
    {
        Core::Debug::LogError("Could not add [" + *addName +
                              "], not a defined ObtainablesDefinition or Probability Tree");
        return;
    }
    ReportOverflow(overflow);
}

// Returns false when the name is no definition, which is an ordinary outcome as it may be a tree.
// Otherwise the definition's contents are converted with the party's boosts, or with an empty
// boost map when there is no party or it has none.
bool DebugAddToInventory::AddDefinition(std::vector<Core::Data::Obtainable>& overflow)
{
    const auto definition = m_gameData->GetData<Core::Data::ObtainablesDefinition>(*addName, false);
    if (definition == nullptr)
    {
        return false;
    }
    const auto loadout = m_sessionData->playerLoadout.Value();
    Core::ContextContainer ownContext;
    // A party still without its own context is granted to as no party is.
    Core::ContextContainer& context = loadout != nullptr && loadout->context ? *loadout->context : ownContext;
    const std::shared_ptr<Core::BoostMap> boosts =
        loadout != nullptr && loadout->boostMap != nullptr ? loadout->boostMap : std::make_shared<Core::BoostMap>();
    {
        // The inventory context lives for this block, so it has ended before the scriptables are
        // updated from the result.
        const Core::InventoryContext saveScope = m_inventory->GetContext();
        std::vector<Core::Data::Obtainable> granted =
            Core::Data::DictionaryExtensions::Convert(definition->obtainables, *boosts);
        context.Set(SOURCE, Core::Value(std::string(DEBUG_SOURCE)));
        overflow.clear();
        // The copy is made before Add so that the request carries the whole converted grant,
        // whatever Add does with the list it is given. If 5 are converted and 2 do not fit, the
        // server is sent 5 and the report names 2.
        const std::vector<Core::Data::Obtainable> sent = granted;
        m_inventory->Add(granted, context, overflow);
        Send(sent);
    }
    static_cast<void>(m_sessionData->UpdateInventoryScriptables());
    return true;
}

// Makes a single draw, sends it and then adds it to the inventory. Sending comes first, so the
// request holds the draw as it was generated and no copy is needed.
bool DebugAddToInventory::AddTreeDraw(std::vector<Core::Data::Obtainable>& overflow)
{
    if (m_gameData->GetData<Core::Data::ProbabilityBranch>(*addName, false) == nullptr)
    {
        return false;
    }
    const Core::ContextHandle context = m_rulesManager->RequestPooledContext();
    if (const auto loadout = m_sessionData->playerLoadout.Value())
    {
        // The same key serves twice in this context: during the draw it holds the party, if there
        // is one, and before Add it is replaced by the debug source. Swapping the two would give
        // each step the other's source.
        context->Set(SOURCE, Core::Value(loadout));
    }
    std::vector<Core::Data::Obtainable> drawn =
        m_probability->GenerateObtainables(*addName, *context, *m_gameData, nullptr, nullptr, 1);
    Send(drawn);
    {
        const Core::InventoryContext saveScope = m_inventory->GetContext();
        context->Set(SOURCE, Core::Value(std::string(DEBUG_SOURCE)));
        overflow.clear();
        m_inventory->Add(drawn, *context, overflow);
    }
    static_cast<void>(m_sessionData->UpdateInventoryScriptables());
    return true;
}

// Each obtainable is copied into an object of its own, since the request holds shared pointers and
// may outlast the caller's list. Without a connection manager the grant stays local.
void DebugAddToInventory::Send(const std::vector<Core::Data::Obtainable>& obtainables)
{
    std::shared_ptr<Core::IConnectionManager> connection;
    if (!Core::Systems::GameSystems::TryGet(connection))
    {
        return;
    }
    auto request = std::make_shared<Shared::NetMessages::DebugAddObtainablesRequest>();
    for (const Core::Data::Obtainable& obtainable : obtainables)
    {
        request->obtainables.push_back(std::make_shared<Core::Data::Obtainable>(obtainable));
    }
    // The reply, or its absence, changes nothing here.
    static_cast<void>(connection->SendRequest(request));
}

void DebugAddToInventory::ReportOverflow(const std::vector<Core::Data::Obtainable>& overflow) const
{
    if (overflow.empty())
    {
        return;
    }
    std::string report = "Couldn't add everything, these things didn't fit:";
    for (const Core::Data::Obtainable& left : overflow)
    {
        const auto package = m_gameData->GetData<Core::Data::DisplayPackageData>(left.subType, false);
        // An item without a display package is still reported, by its id: 3 left over of subtype
        // 12 read "3 of id [12] has no Display Package".
        const std::string name = package != nullptr
                                     ? std::string(package->name.str())
                                     : "id [" + std::to_string(left.subType) + "] has no Display Package";
        report += "\n" + std::to_string(left.amount) + " of " + name;
    }
    Core::Debug::LogError(report);
}

} // namespace Scripts
