#pragma once
/// Screens with no behaviour of their own: their templates show everything
/// through model bindings and the framework's bound actions. They exist as
/// classes so they can be pushed by class name.

#include "Scripts/UI/Screens/UIScreen.h"

namespace EngineLib
{
class ModelContext;
}

namespace Scripts
{

class LeaderAbilitiesScreen final : public UIScreen
{
    QUARRIN_COMPONENT(LeaderAbilitiesScreen)

public:
    struct SetupParameters : IScreenSetupParameters
    {
    };

    /// Offered to the framework's debug set-up.
    SetupParameters m_debug;

    void Setup(const SetupParameters& /*parameters*/) {}
};

class MonsterScreen final : public UIScreen
{
    QUARRIN_COMPONENT(MonsterScreen)
};

class ItemSelectionPopupScreen final : public UIScreen
{
    QUARRIN_COMPONENT(ItemSelectionPopupScreen)

public:
    /// Bound to the template's items, each passing its own context; choosing is the template's own business.
    void OnItemSelected(EngineLib::ModelContext* /*item*/) {}
};

} // namespace Scripts
