#pragma once
/// A user interface with the screen manager on its root, the asset catalog
/// serving the built user interface pack (and a test's own templates), and
/// pointers injected where a widget shows.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/WidgetTestSupport.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Testing
{

class ScreenWorld
{
public:
    /// `templates`: address (as "screens/testhome") to XML text, beside those of the pack; `texts`: address to the
    /// text of a text asset (a graph, say).
    explicit ScreenWorld(const std::map<std::string, std::string>& templates = {},
                         const std::map<std::string, std::string>& texts = {});
    ~ScreenWorld();
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    Scripts::IScreenStack& Layer(std::string_view name = {}) { return *manager->GetLayer(name); }
    void Frames(int count) { stage.Frames(count); }
    /// Taps the centre of the named object below the screen's root.
    void Tap(Scripts::UIScreen& screen, std::string_view path);
    /// Whether widget input is on.
    bool InputOpen() const { return stage.camera->EventMask() != 0; }

    Engine::TemplateLibrary library;
    // The game's portrait design size, drawn at half size.
    UiStage stage{270, 480, 540, 960};
    std::filesystem::path pack;
    std::shared_ptr<Core::Systems::GameSystems> systems;
    EngineLib::AssetCatalogManager* catalog = nullptr;
    Scripts::ScreenManager* manager = nullptr;
    Core::MessageHub hub;
};

/// A value as text ("" when absent or not convertible).
inline std::string Text(const std::optional<Core::Value>& value)
{
    if (!value.has_value())
    {
        return {};
    }
    auto converted = Core::ConvertValue<std::string>(*value);
    return converted.Ok() ? converted.value : std::string();
}

/// The object at a "/"-separated path of names below `root`; null when there is none.
Engine::SceneObject* FindPath(Engine::SceneObject& root, std::string_view path);

} // namespace Testing
