#pragma once
/// Label views. `UIModelLabelView` shows its key's text, a text id as its
/// localised text; a key with no value shows the text whose id is the key's
/// own name, when there is one, and is empty otherwise.
///
/// `UIModelLabelWildcardView` fills the placeholders of the text whose id is
/// its main key from other keys, one pair per placeholder, and shows the text
/// only once every placeholder has a value: a number as its amount text, a
/// text id localised, anything else as it is. A key that goes away keeps its
/// last replacement.

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/Record.h"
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

struct WildcardPair : Core::Record
{
    QUARRIN_RECORD(WildcardPair)

    std::string wildcard;
    std::string modelContextKey;
};

class UIModelLabelWildcardView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelLabelWildcardView)

public:
    Engine::Handle<Engine::UILabel> labelComponent;
    std::vector<WildcardPair> wildcards;

protected:
    void StartView() override;
    void EndView() override;
    /// The main key names the text and is never read as a value.
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData&) override {}

private:
    void OnWildcardKey(const BlackboardValueEventData& eventData);
    EngineLib::ContextKeyChangedCallback WildcardCallback() { return {this, &UIModelLabelWildcardView::OnWildcardKey}; }

    tsl::ordered_map<std::string, std::string> m_replaceStrings;
};

} // namespace ModelBinding
