#pragma once
/// The tasks that tutorial graphs are made of (Engine/Graphs): actions that
/// push and pop screens on the tutorial layer, write dialogue keys into a
/// screen, point at tagged widgets and dungeon tiles, enable, disable and
/// click buttons, start comics and tutorials and end the tutorial; conditions
/// that wait for screens, clicks, objects and game events.
///
/// Objects are found by their command tags (CommandTags.h), since the screens
/// and widgets a tutorial acts on are made and pooled at run time. An empty
/// layer name is the default layer; a name that is no layer makes an action do
/// nothing and a condition answer false.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/Value.h"
#include "Engine/Graphs/GraphTask.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class SceneObject;
}

namespace Scripts
{

class Tutorial;
class UserGuideManager;
class UIScreen;

/// A registered system, or null without a log: every task also runs where a system is missing.
template <typename T>
std::shared_ptr<T> OptionalSystem()
{
    std::shared_ptr<T> system;
    return Core::Systems::GameSystems::TryGet(system) ? system : nullptr;
}

/// The tutorial whose graph runs the task, or null.
Tutorial* AgentTutorial(const Engine::Graphs::GraphTask& task);
UserGuideManager* FindUserGuide();

/// The dialogue of a tutorial screen: localisation keys, each written only when set.
struct DialogKeys
{
    std::string title;
    std::string main;
    std::string sub;
};
/// Writes a look's values under "Aesthetic", when there is one, then the dialogue keys that are set into the
/// screen's model context as "titleLocText", "mainLocText" and "subLocText", which its localised labels show.
void WriteDialog(UIScreen& screen, const DialogKeys& dialog, const std::optional<Core::Value>& aesthetic);

// ---------------------------------------------------------------------------
// Screens.

class NCPushScreen final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCPushScreen)

public:
    std::string screenName;
    std::string layerName = "tutorial";
    std::string titleDialogKey;
    std::string mainDialogKey;
    std::string subDialogKey;
    /// The name of a look whose values the screen takes under "Aesthetic"; none when empty.
    std::string aestheticData;

    std::string Info() const override { return "Push <b>[" + screenName + "]</b> screen"; }

protected:
    void OnExecute() override;
};

class NCPopScreen final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCPopScreen)

public:
    std::string layerName = "tutorial";

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCPopScreenIfOnTop final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCPopScreenIfOnTop)

public:
    std::string screenName;
    std::string layerName = "tutorial";

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCPopAllScreensAbove final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCPopAllScreensAbove)

public:
    std::string screenName;
    std::string layerName = "tutorial";
    bool includeScreen = false;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCUpdateDialogText final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCUpdateDialogText)

public:
    std::string screenLayer = "tutorial";
    std::string titleDialogKey;
    std::string mainDialogKey;
    std::string subDialogKey;
    /// The name of a look whose values the screen takes under "Aesthetic"; none when empty.
    std::string aestheticData;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCIsScreenOnTop final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsScreenOnTop)

public:
    std::string screenName;
    std::string layerName;

    std::string Info() const override;

protected:
    bool OnCheck() override;
};

class NCIsScreenPushed final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsScreenPushed)

public:
    std::string screenName;
    std::string layerName = "tutorial";

    std::string Info() const override;

protected:
    bool OnCheck() override;
};

class NCIsScreenTransitioning final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsScreenTransitioning)

public:
    std::string Info() const override;

protected:
    bool OnCheck() override;
};

// ---------------------------------------------------------------------------
// Buttons and tagged objects.

class NCClickButtonWithTag final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCClickButtonWithTag)

public:
    std::string buttonTag;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCDisableButtons final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCDisableButtons)

public:
    std::string tag;
    bool shouldBeEnabled = true;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCDisableOtherButtons final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCDisableOtherButtons)

public:
    std::string buttonTag;
    bool shouldBeEnabled = false;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCSetObjectActive final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCSetObjectActive)

public:
    std::string objectTag;
    bool shouldBeActive = false;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

/// Copies every value of a model context into the model context of each active object that carries the engine's
/// own object tag `tag` (not a command tag), so that its views light up. `modelContext` names a graph variable:
/// the context is that of the object the variable holds.
class NCHighlightObject final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCHighlightObject)

public:
    std::string tag;
    std::string modelContext;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

/// A node kept for graphs that name it: it logs that it does nothing and stays running.
class NCActionLibraryCommand final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCActionLibraryCommand)

public:
    std::string commandName;
    std::string targetTag;
    std::string sourceTag;

    std::string Info() const override { return "THIS IS NOT IMPLEMENTED YET!"; }

protected:
    void OnExecute() override;
};

class NCIsObjectActive final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsObjectActive)

public:
    std::string objectTag;

    std::string Info() const override;

protected:
    bool OnCheck() override;
};

/// Whether some active object under the tag has a value (not none) under the key of its model context: a screen's
/// own state, as "Selected" of the portal once a scroll lies in its slot.
class NCHasContextValue final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCHasContextValue)

public:
    std::string objectTag;
    std::string key;

protected:
    bool OnCheck() override;
};

class NCWaitForButtonClick final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCWaitForButtonClick)

public:
    std::string buttonTag;

    ~NCWaitForButtonClick() override;

    std::string Info() const override;

protected:
    std::string OnInit() override;
    bool OnCheck() override;

private:
    void Watch(Engine::SceneObject& object);

    std::shared_ptr<bool> m_clicked = std::make_shared<bool>(false);
    std::vector<Engine::Handle<Engine::SceneObject>> m_watched;
    std::uint32_t m_listener = 0;
};

// ---------------------------------------------------------------------------
// Pointers and tile buttons.

class NCAttachSceneObject final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCAttachSceneObject)

public:
    enum class AttachmentPoint : std::int32_t
    {
        TopLeft = 0,
        TopMiddle = 1,
        TopRight = 2,
        CenterLeft = 3,
        CenterRight = 4,
        BottomLeft = 5,
        BottomMiddle = 6,
        BottomRight = 7,
    };

    AttachmentPoint attachmentPoint = AttachmentPoint::TopMiddle;
    /// Graph variables: the pointer's template, and the pointer made from it.
    std::string arrowTemplate;
    std::string arrowInstance;
    std::string targetObjectTag;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(NCAttachSceneObject::AttachmentPoint);

/// Where a pointer sits on a widget of local rectangle `rect` (left, bottom, right, top): out from the centre
/// through the attachment point by half the pointer's width (45 when the pointer has no widget, `nullopt`).
/// `known` is false for a point that is no attachment point, which places the pointer out from the widget's
/// own origin, on the line from the centre through it.
glm::vec3 PointerPlacementFor(NCAttachSceneObject::AttachmentPoint point, const glm::vec4& rect,
                              std::optional<float> pointerWidth, bool& known);

class NCDetachSceneObject final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCDetachSceneObject)

public:
    std::string arrowInstance;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCCreateTilemapButton final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCCreateTilemapButton)

public:
    enum class PointerPlacement : std::int32_t
    {
        Top = 0,
        Right = 1,
        Left = 2,
        Bottom = 3,
        Center = 4,
    };

    PointerPlacement pointerPlacement = PointerPlacement::Top;
    /// A graph variable naming the button's template.
    std::string buttonTemplate;
    glm::vec2 tileCoord{0.0F};
    std::string buttonTag = "DungeonButton";

    std::string Info() const override;

protected:
    void OnExecute() override;
};

/// Whether the dungeon stage is current and shows a walk of the dungeon `dungeonName` (any, when empty) that stands
/// still: set up, no step under way and no room running.
class NCIsWalkIdle final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsWalkIdle)

public:
    std::string dungeonName;

protected:
    bool OnCheck() override;
};

/// Whether the walk on the dungeon stage has been on the tile (truncated as the tile button's).
class NCIsTileVisited final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsTileVisited)

public:
    glm::vec2 tileCoord{0.0F};

protected:
    bool OnCheck() override;
};

// ---------------------------------------------------------------------------
// Tutorials, comics and game events.

class NCEndTutorial final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCEndTutorial)

public:
    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCOnlyRunOnce final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCOnlyRunOnce)

public:
    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCStartTutorial final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCStartTutorial)

public:
    /// A graph variable naming the tutorial's template.
    std::string tutorialToStart;
    std::string tutorialName;
    bool startByName = false;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCStartComic final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCStartComic)

public:
    /// A graph variable naming the comic's template.
    std::string comicTemplate;

    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCShowNextPanel final : public Engine::Graphs::GraphAction
{
    QUARRIN_RECORD(NCShowNextPanel)

public:
    std::string Info() const override;

protected:
    void OnExecute() override;
};

class NCIsComicOpen final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsComicOpen)

protected:
    bool OnCheck() override;
};

class NCEventHandler final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCEventHandler)

public:
    std::string eventName;

    std::string Info() const override;

protected:
    void OnEnable() override;
    bool OnCheck() override { return *m_received; }

private:
    std::shared_ptr<bool> m_received = std::make_shared<bool>(false);
};

class NCIsAnyTutorialActive final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsAnyTutorialActive)

public:
    std::string Info() const override;

protected:
    bool OnCheck() override;
};

/// Whether the object a graph variable holds is a running tutorial copy: by identity, so a template, an ended copy
/// or an empty variable answers false.
class NCIsTutorialActive final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsTutorialActive)

public:
    /// A graph variable.
    std::string tutorial;

    std::string Info() const override { return tutorial + " is active"; }

protected:
    bool OnCheck() override;
};

class NCIsTutorialComplete final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCIsTutorialComplete)

public:
    /// A graph variable naming the tutorial's template or a running copy of it.
    std::string tutorial;

    std::string Info() const override;

protected:
    bool OnCheck() override;

private:
    std::string TutorialName() const;
};

class NCConditionLibraryCommand final : public Engine::Graphs::GraphCondition
{
    QUARRIN_RECORD(NCConditionLibraryCommand)

public:
    std::string conditionName;

    std::string Info() const override;

protected:
    bool OnCheck() override;
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(NCCreateTilemapButton::PointerPlacement);

/// Every task type, for the graph task registry.
std::span<const Core::Fields::TypeGetter> TutorialTaskTypes();

} // namespace Scripts
