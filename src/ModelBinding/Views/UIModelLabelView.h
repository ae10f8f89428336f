#pragma once
/// Shows its key's value as a label's text; a key with no value empties it.

#include "Engine/Widgets/UILabel.h"
#include "ModelBinding/Views/ModelView.h"

namespace ModelBinding
{

class UIModelLabelView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelLabelView)

public:
    Engine::Handle<Engine::UILabel> labelComponent;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

} // namespace ModelBinding
