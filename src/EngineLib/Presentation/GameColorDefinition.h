#pragma once
/// The game's named colours, and the colour tags of the UI text markup made
/// from them ("[RRGGBB]text[-]").
///
/// Channels are clamped to 0..1 before they become hexadecimal, so an authored
/// colour outside that range still gives a six-digit tag.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Content/Asset.h"
#include "Engine/Render/Color.h"

namespace EngineLib
{

class GameColorDefinition final : public Engine::Asset
{
public:
    static inline const char* const RESOURCE_PATH = "ScriptableObjects/GameColorDefinition";
    static inline const char* const ASSET_ADDRESS = "scriptableobjects/gamecolordefinition";
    static inline const char* const PositiveColorID = "PositiveColor";
    static inline const char* const NegativeColorID = "NegativeColor";

    struct GameColorEntry
    {
        std::string ID;
        Engine::Color Color;
    };

    std::vector<GameColorEntry> GameColors;

    std::string_view Kind() const override { return "GameColorDefinition"; }

    /// The cached definition, loaded once through the catalog manager.
    static Core::Task<std::shared_ptr<GameColorDefinition>> Load();
    static void ClearCache();

    void Init();
    bool HasColor(std::string_view id) const;
    /// Opaque white, with one error line, for an unknown id.
    Engine::Color GetTintForColorID(std::string_view id) const;
    std::string GetHexColorOfColorID(std::string_view id);
    std::string ColorCodeText(std::string_view text, std::string_view colorId);
    std::string ReplaceColorCodes(std::string_view original);
    void GetColorCodesInString(std::string_view text, std::string& builder, std::vector<std::string>& codes) const;
    static std::string ColorToHex(const Engine::Color& color);
    static std::string ChannelToHex(float value);
    static std::string GetSingleHexDigit(int value);
    std::vector<std::string> Keys() const;

    /// Reads lines "ID<TAB>r<TAB>g<TAB>b[<TAB>a]".
    static std::shared_ptr<GameColorDefinition> Parse(std::string name, std::string_view text);

private:
    std::map<std::string, GameColorEntry, std::less<>> m_byId;
    std::map<std::string, std::string, std::less<>> m_hexById;
};

} // namespace EngineLib
