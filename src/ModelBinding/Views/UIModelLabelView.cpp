#include "ModelBinding/Views/UIModelLabelView.h"

#include "Engine/Templates/FieldKinds.h"

namespace ModelBinding
{

void UIModelLabelView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        if (Engine::UILabel* label = labelComponent.Get())
        {
            label->SetText({});
        }
        return;
    }
    UnBoxValue<std::string>(eventData,
                            [handle = labelComponent](std::string text)
                            {
                                if (Engine::UILabel* label = handle.Get())
                                {
                                    label->SetText(std::move(text));
                                }
                            });
}

QUARRIN_DEFINE_COMPONENT(UIModelLabelView, "ModelBinding.UIModelLabelView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelLabelView::labelComponent>("labelComponent", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
