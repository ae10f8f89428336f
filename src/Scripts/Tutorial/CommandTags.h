#pragma once
/// Names by which tutorial graphs find the widgets and scene objects they act
/// on, which are made and pooled at run time. An object with this component is
/// registered, in one process-wide registry, under each of its tags; objects
/// that carry a button are also in a second map of buttons, where the
/// click-waiting and button-disabling tasks look.
///
/// What always holds: an object is listed at most once per tag, however often
/// it is enabled, yet every registration pass announces it again (`TagAdded`,
/// and `ButtonAdded` for a button); a tag removed from an object no longer
/// finds it; a destroyed object is in no list. A tag taken from the object's
/// model context is read on the object's first frame, once a list item has
/// been given its values.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

class CommandTags final : public Engine::Component
{
    QUARRIN_COMPONENT(CommandTags)

public:
    struct CommandInfo
    {
        std::string source;
        std::string description;
        std::int64_t frame = 0;
    };
    using TagListener = std::function<void(const std::string& tag, Engine::SceneObject& object)>;

    /// Set on the template.
    std::vector<std::string> _tags;
    bool _disableAfterRegistration = false;
    std::string _modelContextKey_1;
    std::string _modelContextKey_2;

    void AddTag(const std::string& tag, const std::string& source);
    void RemoveTag(const std::string& tag);
    bool HasTag(std::string_view tag) const;
    void AddCommand(const std::string& source, const std::string& description);
    const std::vector<CommandInfo>& Commands() const { return m_commands; }
    std::vector<CommandInfo> GetCommandInfoFromSource(std::string_view source) const;
    std::vector<CommandInfo> GetCommandInfoFromFrame(std::int64_t frame) const;

    using TaggedObjects = std::vector<Engine::SceneObject*>;

    /// The registry's own list of the objects under the tag, in registration order (an empty list for a tag that
    /// has none). It is not a copy: an object that registers while a caller walks it is appended, so a walk that
    /// may make objects register goes by index.
    static const TaggedObjects& GetObjectsWithTag(std::string_view tag);
    /// Every object under the tag, buttons or not, when some button carries it; an empty list otherwise.
    static const TaggedObjects& GetButtonsWithTag(std::string_view tag);
    /// The buttons of every other tag that do not also carry `tag`, in the order of the tags, once per listing.
    static TaggedObjects GetAllOtherButtons(std::string_view tag);
    /// Called on each registration of an object under a tag; the number removes the listener.
    static std::uint32_t AddTagListener(TagListener listener);
    static void RemoveTagListener(std::uint32_t id);
    /// Called on each registration of a button object under a tag; the number removes the listener.
    static std::uint32_t AddButtonListener(TagListener listener);
    static void RemoveButtonListener(std::uint32_t id);
    /// Whether the object carries a button, a model-bound button or a tile button.
    static bool CarriesButton(const Engine::SceneObject& object);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void UpdateTags();
    void AddTagsFromModelContext();

    std::vector<CommandInfo> m_commands;
    /// The tags under which the registry lists this object.
    std::vector<std::string> m_listedUnder;
    bool m_started = false;
};

} // namespace Scripts
