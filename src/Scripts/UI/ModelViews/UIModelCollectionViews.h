#pragma once
/// Views that generate a list's items from their key: one item per entry of a
/// list (or a given number of empty items), each item's context cleared and
/// filled with "Index" and the entry's values; and the equipment slot's list
/// of the free entities that the slot's condition accepts.

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "ModelBinding/Views/ModelView.h"
#include "Scripts/UI/Collections/UICollection.h"

namespace Scripts
{

class UIModelContextCollectionView : public ModelBinding::ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelContextCollectionView)

public:
    Engine::Handle<UICollection> m_uiCollection;

    /// One item per entry, mapped into the item's context.
    void GenerateFrom(const Core::ValueList& entries);

protected:
    void HandleMainSearchKeyUpdated(const ModelBinding::BlackboardValueEventData& eventData) override;
};

class UIModelSlotEntitiesView final : public UIModelContextCollectionView
{
    QUARRIN_COMPONENT(UIModelSlotEntitiesView)

public:
    /// A variable whose value is a list of entities.
    Engine::Shared<EngineLib::ScriptableVariableBase> entitiesScriptable;

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const ModelBinding::BlackboardValueEventData& eventData) override;

private:
    void Recompute();
    void OnEntitiesChanged() { Recompute(); }
    static Engine::Routine Candidates(Engine::Handle<UIModelSlotEntitiesView> self, Core::Value slot,
                                      std::shared_ptr<EngineLib::ScriptableVariableBase> entities);
    Core::ActionSet<>::Callback EntitiesListener() { return {this, &UIModelSlotEntitiesView::OnEntitiesChanged}; }

    Engine::RoutineHandle m_recompute;
};

} // namespace Scripts
