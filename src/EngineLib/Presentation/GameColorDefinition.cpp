/*
 * Builds a table of named colours from an authored list and turns its entries into hexadecimal
 * digits and text markup. Parse fills only the authored list. Init builds the id table that the
 * lookups read, so it has to run before them, and Load does that for a definition fetched through
 * the catalog. Tagging a text goes from the id to its colour, then to its digits, which are kept
 * per id for later calls. One shared instance serves callers of Load until ClearCache drops it.
 */
#include "EngineLib/Presentation/GameColorDefinition.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/ColorCodes.h"
#include "CoreLib/Text/Format.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"

namespace EngineLib
{

namespace
{
std::shared_ptr<GameColorDefinition> Announce(std::shared_ptr<GameColorDefinition> definition)
{
    // Listeners run before the caller gets its result, and they are also called with null when
    // nothing was loaded.
    GameColorDefinition::ColorDefinitionLoaded().Invoke(definition);
    return definition;
}

// The catalog is taken by value so that the coroutine's own copy keeps it alive across the wait.
Core::Task<std::shared_ptr<GameColorDefinition>> LoadFrom(std::shared_ptr<IAssetCatalogManager> catalog)
{
    std::shared_ptr<Engine::Asset> asset =
        co_await catalog->LoadAnyAssetAsync(GameColorDefinition::ASSET_ADDRESS, "GameColorDefinition");
    // An asset of another kind, or none, leaves the cache null, so the next Load asks the catalog
    // again.
    GameColorDefinition::cachedInstance() = std::dynamic_pointer_cast<GameColorDefinition>(asset);
    if (GameColorDefinition::cachedInstance() != nullptr)
    {
        // Runs before the announcement, so that listeners can already look colours up by id.
        GameColorDefinition::cachedInstance()->Init();
    }
    co_return Announce(GameColorDefinition::cachedInstance());
}
} // namespace

GameColorDefinition::GameColorDefinition()
{
    cachedColorHexCodeString.reserve(HEX_CACHE_CAPACITY);
}

std::shared_ptr<GameColorDefinition>& GameColorDefinition::cachedInstance()
{
    // Created on first use, so it can also be called while other statics are being initialised.
    // LoadFrom and ClearCache change the slot through the returned reference.
    static std::shared_ptr<GameColorDefinition> cached;
    return cached;
}

Core::ActionSet<std::shared_ptr<GameColorDefinition>>& GameColorDefinition::ColorDefinitionLoaded()
{
    static Core::ActionSet<std::shared_ptr<GameColorDefinition>> loaded;
    return loaded;
}

Core::Task<std::shared_ptr<GameColorDefinition>> GameColorDefinition::Load()
{
    if (GameColorDefinition::cachedInstance() != nullptr)
    {
        return Core::Tasks::FromResult(Announce(GameColorDefinition::cachedInstance()));
    }
    std::shared_ptr<IAssetCatalogManager> catalog = Core::Systems::GameSystems::Get<IAssetCatalogManager>();
    if (catalog == nullptr)
    {
        return Core::Tasks::FromResult(Announce(nullptr));
    }
    return LoadFrom(catalog);
}

void GameColorDefinition::ClearCache()
{
    // Only the cache's share is released; a caller still holding the definition can go on using
    // it.
    GameColorDefinition::cachedInstance().reset();
}

void GameColorDefinition::Init()
{
    GameColorsByID.clear();
    for (const GameColorEntry& entry : GameColors)
    {
        // emplace never overwrites: for the ids A, B, A the second A is logged, and the first
        // keeps its colour and place.
        if (!GameColorsByID.emplace(entry.ID, entry).second)
        {
            Core::Debug::LogError("Duplicate Color key : " + entry.ID);
        }
    }
}

bool GameColorDefinition::HasColor(std::string_view id) const
{
    return GameColorsByID.find(std::string(id)) != GameColorsByID.end();
}

Engine::Color GameColorDefinition::GetTintForColorID(std::string_view id) const
{
    auto found = GameColorsByID.find(std::string(id));
    if (found == GameColorsByID.end())
    {
        Core::Debug::LogError("Could not find Color " + std::string(id) + " in Game Color Definition");
        return {1.0F, 1.0F, 1.0F, 1.0F};
    }
    return found->second.Color;
}

std::string GameColorDefinition::GetHexColorOfColorID(std::string_view id)
{
    if (auto found = cachedColorHexCodeString.find(std::string(id)); found != cachedColorHexCodeString.end())
    {
        return found->second;
    }
    // An unknown id gets the digits of the white fallback, and these are cached too, so its error
    // line appears once here and not at each call.
    std::string hex = ColorToHex(GetTintForColorID(id));
    cachedColorHexCodeString.emplace(std::string(id), hex);
    return hex;
}

std::string GameColorDefinition::ColorCodeText(std::string_view text, std::string_view colorId)
{
    // No id means no tag: the text comes back as it is, without a lookup or an error line.
    if (colorId.empty())
    {
        return std::string(text);
    }
    // With the digits FF0000 and the text "Hit" this gives "[FF0000]Hit[-]".
    return Core::Format(RICHTEXT_COLOR_TAG, GetHexColorOfColorID(colorId), text);
}

void GameColorDefinition::GetColorCodesInString(std::string_view text, std::string& builder,
                                                std::vector<std::string>& codes) const
{
    Core::ColorCodes::GetColorCodesInString(text, builder, codes, [this](std::string_view id) { return HasColor(id); });
}

std::string GameColorDefinition::ReplaceColorCodes(std::string_view original)
{
    GetColorCodesInString(original, auxiliarStringBuilder, auxiliarStringList);
    std::string result(original);
    for (const std::string& id : auxiliarStringList)
    {
        // Only the digit cache can grow during this loop; the list being walked stays untouched,
        // so the iteration remains valid.
        Core::ColorCodes::ReplaceColorCode(result, id, GetHexColorOfColorID(id));
    }
    return result;
}

std::string GameColorDefinition::GetSingleHexDigit(int value)
{
    return Core::ColorCodes::GetSingleHexDigit(value);
}

std::string GameColorDefinition::ChannelToHex(float value)
{
    return Core::ColorCodes::ChannelToHex(value);
}

std::string GameColorDefinition::ColorToHex(const Engine::Color& color)
{
    // Alpha is left out, so a translucent colour gives the same digits as its opaque form.
    return Core::ColorCodes::ColorToHex(color.r, color.g, color.b);
}

std::vector<std::string> GameColorDefinition::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(GameColorsByID.size());
    for (const auto& [id, entry] : GameColorsByID)
    {
        keys.push_back(id);
    }
    return keys;
}

std::vector<GameColorDefinition::GameColorEntry> GameColorDefinition::Values() const
{
    std::vector<GameColorEntry> values;
    values.reserve(GameColorsByID.size());
    for (const auto& [id, entry] : GameColorsByID)
    {
        values.push_back(entry);
    }
    return values;
}

// The result has an empty id table until Init is called; before that HasColor answers false for
// every id.
std::shared_ptr<GameColorDefinition> GameColorDefinition::Parse(std::string name, std::string_view text)
{
    auto definition = std::make_shared<GameColorDefinition>();
    for (Core::ColorSheetLine& line : Core::ColorCodes::ReadSheet(name, text))
    {
        definition->GameColors.push_back(
            GameColorEntry{std::move(line.id), Engine::Color{line.r, line.g, line.b, line.a}});
    }
    // The name is moved only now because ReadSheet above still needs it.
    definition->name = std::move(name);
    return definition;
}

} // namespace EngineLib
