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
///
/// Both views follow a language switch while they are started: what they show
/// is shown again from the same values in the new language.

#include <optional>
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
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void Show();
    void OnLanguageChanged() { Show(); }

    /// The value last shown, a text id or plain text; none when the key had no value.
    std::optional<std::string> m_shownValue;
    /// The key's name, when it stood for its own text.
    std::string m_shownKey;
    bool m_hasShown = false;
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
    void OnLanguageChanged();
    void ShowWhenComplete();
    EngineLib::ContextKeyChangedCallback WildcardCallback() { return {this, &UIModelLabelWildcardView::OnWildcardKey}; }

    tsl::ordered_map<std::string, std::string> m_replaceStrings;
    /// The value each replacement was made from, to make it again in another language.
    tsl::ordered_map<std::string, std::string> m_replaceSources;
};

} // namespace ModelBinding
