#pragma once
/// The game's named colours, and the colour tags of the UI text markup made
/// from them ("[RRGGBB]text[-]").
///
/// Channels are clamped to 0..1 before they become hexadecimal, so an authored
/// colour outside that range still gives a six-digit tag.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Content/Asset.h"
#include "Engine/Render/Color.h"
#include "EngineLib/Presentation/IGameColorDefinition.h"

namespace EngineLib
{

class GameColorDefinition final : public Engine::Asset, public IGameColorDefinition
{
public:
    static inline const char* const RESOURCE_PATH = "ScriptableObjects/GameColorDefinition";
    static inline const char* const ASSET_ADDRESS = "scriptableobjects/gamecolordefinition";
    static inline const char* const PositiveColorID = "PositiveColor";
    static inline const char* const NegativeColorID = "NegativeColor";
    /// The colour tag of the UI text markup: {0} the six hexadecimal digits, {1} the text.
    static inline const char* const RICHTEXT_COLOR_TAG = "[{0}]{1}[-]";
    static inline const char* const NO_COLOR_TAG = "{1}";

    struct GameColorEntry
    {
        std::string ID;
        Engine::Color Color;
    };

    static constexpr std::size_t HEX_CACHE_CAPACITY = 32;

    /// The authored colours, in order.
    std::vector<GameColorEntry> GameColors;
    /// The colours by id, filled by Init; of two entries with one id the first stays.
    tsl::ordered_map<std::string, GameColorEntry> GameColorsByID;
    /// The six hexadecimal digits of each id asked for so far.
    tsl::ordered_map<std::string, std::string> cachedColorHexCodeString;

    GameColorDefinition();

    std::string_view Kind() const override { return "GameColorDefinition"; }

    /// The cached definition, loaded once through the catalog manager. Every call, also one answered from the
    /// cache, raises ColorDefinitionLoaded with what it answers (none when there is no catalog manager).
    static Core::Task<std::shared_ptr<GameColorDefinition>> Load();
    static Core::ActionSet<std::shared_ptr<GameColorDefinition>>& ColorDefinitionLoaded();
    /// The definition the last load found, or none.
    static std::shared_ptr<GameColorDefinition>& cachedInstance();
    static void ClearCache();

    void Init();
    bool HasColor(std::string_view id) const;
    /// Opaque white, with one error line, for an unknown id.
    Engine::Color GetTintForColorID(std::string_view id) const override;
    std::string GetHexColorOfColorID(std::string_view id) override;
    std::string ColorCodeText(std::string_view text, std::string_view colorId) override;
    /// Uses the definition's scratch buffers, so it is not re-entrant.
    std::string ReplaceColorCodes(std::string_view original);
    void GetColorCodesInString(std::string_view text, std::string& builder, std::vector<std::string>& codes) const;
    static std::string ColorToHex(const Engine::Color& color);
    static std::string ChannelToHex(float value);
    static std::string GetSingleHexDigit(int value);
    /// New lists of the ids and the entries of GameColorsByID, in the order of their first entries.
    std::vector<std::string> Keys() const;
    std::vector<GameColorEntry> Values() const;

    /// Reads lines "ID<TAB>r<TAB>g<TAB>b[<TAB>a]".
    static std::shared_ptr<GameColorDefinition> Parse(std::string name, std::string_view text);

private:
    std::string auxiliarStringBuilder;
    std::vector<std::string> auxiliarStringList;
};

} // namespace EngineLib
