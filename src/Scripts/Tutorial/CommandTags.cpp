/*
 * Keeps a process-wide registry that finds scene objects by tag, with a second one for objects
 * that can be clicked. Each CommandTags component lists its object when created, enabled and
 * started, and takes it out when destroyed. Every listing is announced to the listeners, which is
 * how tutorial tasks learn of buttons that appear later. The lists hold plain pointers, so the
 * removal in OnDestroy is what keeps them valid.
 */
#include "Scripts/Tutorial/CommandTags.h"

#include <algorithm>

#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIButton.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Tutorial/TutorialTilemapButton.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(CommandTags, "Scripts.CommandTags", Engine::Component,
                         QUARRIN_FIELDS(Field<&CommandTags::_tags>("_tags", 0),
                                        Field<&CommandTags::_disableAfterRegistration>("_disableAfterRegistration", 0),
                                        Field<&CommandTags::_modelContextKey_1>("_modelContextKey_1", 0),
                                        Field<&CommandTags::_modelContextKey_2>("_modelContextKey_2", 0)),
                         QUARRIN_OPERATIONS())

namespace
{

using Listed = CommandTags::TaggedObjects;
using Registry = std::map<std::string, Listed, std::less<>>;

/// The callbacks of one registration event, each under the number that removes it.
struct Listeners
{
    // The numbers come from one counter shared by both events, and a listener has to be removed
    // from the event it was added to.
    std::vector<std::pair<std::uint32_t, CommandTags::TagListener>> entries;

    void Raise(const std::string& tag, Engine::SceneObject& object) const
    {
        // A listener may add or remove listeners; those changes count from the next registration.
        const auto called = entries;
        for (const auto& [id, listener] : called)
        {
            listener(tag, object);
        }
    }
};

struct Registries
{
    Registry objects;
    Registry buttons;
    Listeners tagAdded;
    Listeners buttonAdded;
    // Starts at 1, which leaves 0 free to mean "no listener" for holders such as
    // NCWaitForButtonClick.
    std::uint32_t nextListener = 1;
};

// Built at first use, so components and tasks reach the same registries whatever the order of
// static initialisation.
Registries& Shared()
{
    static Registries registries;
    return registries;
}

// Lets lookups return a reference even for an unknown tag, without adding an empty list to the
// registry.
const Listed& NoObjects()
{
    static const Listed none;
    return none;
}

/// Adds the object to the tag's list unless it is there already.
void Enlist(Registry& registry, const std::string& tag, Engine::SceneObject& object)
{
    Listed& list = registry[tag];
    if (std::find(list.begin(), list.end(), &object) == list.end())
    {
        list.push_back(&object);
    }
}

void Delist(Registry& registry, std::string_view tag, const Engine::SceneObject& object)
{
    const auto found = registry.find(tag);
    if (found == registry.end())
    {
        return;
    }
    std::erase(found->second, &object);
    // Empty lists are removed, so a tag present in a registry has at least one object.
    // GetButtonsWithTag relies on this when it only asks whether the tag exists.
    if (found->second.empty())
    {
        registry.erase(found);
    }
}

std::uint32_t AddListener(Listeners& listeners, CommandTags::TagListener listener)
{
    const std::uint32_t id = Shared().nextListener++;
    listeners.entries.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(Listeners& listeners, std::uint32_t id)
{
    std::erase_if(listeners.entries, [id](const auto& entry) { return entry.first == id; });
}

} // namespace

// Tile buttons have no UIButton, so they are tested for separately.
bool CommandTags::CarriesButton(const Engine::SceneObject& object)
{
    return object.GetComponent<Engine::UIButton>() != nullptr ||
           object.GetComponent<TutorialTilemapButton>() != nullptr;
}

void CommandTags::OnCreate()
{
    const std::string& engineTag = Object().Tag();
    // "Untagged" is the engine's word for no tag; registering it would put unrelated objects under
    // one name.
    if (!engineTag.empty() && engineTag != "Untagged")
    {
        AddTag(engineTag, "OnCreate()");
    }
}

void CommandTags::OnEnable()
{
    UpdateTags();
}

void CommandTags::OnStart()
{
    // List items get their values after they are made, so the context is read here rather than at creation.
    AddTagsFromModelContext();
    // Needed even after the call above, which returns without registering anything when there are
    // no context keys.
    UpdateTags();
    m_started = true;
    // Switched off last, once the tags are registered. The object stays in the lists while
    // inactive, so tasks can still find it and activate it.
    if (_disableAfterRegistration)
    {
        Object().SetActive(false);
    }
}

void CommandTags::OnDestroy()
{
    // Every tag the object was listed under, even one taken out of `_tags` by hand since: the lists hold the
    // object itself, and must not outlive it.
    for (const std::string& tag : m_listedUnder)
    {
        Delist(Shared().objects, tag, Object());
        Delist(Shared().buttons, tag, Object());
    }
    m_listedUnder.clear();
}

// Adds the tag once, but registers and announces all the object's tags again, even when this one
// was already there.
void CommandTags::AddTag(const std::string& tag, const std::string& source)
{
    AddCommand(source, "Adding Tag");
    if (!HasTag(tag))
    {
        _tags.push_back(tag);
    }
    UpdateTags();
}

// Clears the tag from the component and both registries together. Dropping it from m_listedUnder
// as well keeps that list equal to what OnDestroy still has to undo.
void CommandTags::RemoveTag(const std::string& tag)
{
    std::erase(_tags, tag);
    std::erase(m_listedUnder, tag);
    Delist(Shared().objects, tag, Object());
    Delist(Shared().buttons, tag, Object());
}

bool CommandTags::HasTag(std::string_view tag) const
{
    return std::find(_tags.begin(), _tags.end(), tag) != _tags.end();
}

void CommandTags::AddCommand(const std::string& source, const std::string& description)
{
    // The frame number is stored with each entry so that GetCommandInfoFromFrame can pick out what
    // happened in one frame.
    m_commands.push_back({source, description, Manager().Clock().frameCount});
}

std::vector<CommandTags::CommandInfo> CommandTags::GetCommandInfoFromSource(std::string_view source) const
{
    std::vector<CommandInfo> found;
    std::copy_if(m_commands.begin(), m_commands.end(), std::back_inserter(found),
                 [source](const CommandInfo& info) { return info.source == source; });
    return found;
}

std::vector<CommandTags::CommandInfo> CommandTags::GetCommandInfoFromFrame(std::int64_t frame) const
{
    std::vector<CommandInfo> found;
    std::copy_if(m_commands.begin(), m_commands.end(), std::back_inserter(found),
                 [frame](const CommandInfo& info) { return info.frame == frame; });
    return found;
}

// Lists the object under each of its tags and tells the listeners. Listing is free of duplicates,
// but the announcements repeat on every call, so a listener must cope with hearing of the same
// object again.
void CommandTags::UpdateTags()
{
    const bool button = CarriesButton(Object());
    // Walks a copy, because a listener may add or remove tags on this object and so change _tags
    // during the loop.
    for (const std::string& tag : std::vector<std::string>(_tags))
    {
        if (std::find(m_listedUnder.begin(), m_listedUnder.end(), tag) == m_listedUnder.end())
        {
            m_listedUnder.push_back(tag);
        }
        // Listed before the announcement, so a listener that looks the tag up already finds the
        // object.
        Enlist(Shared().objects, tag, Object());
        Shared().tagAdded.Raise(tag, Object());
        if (button)
        {
            Enlist(Shared().buttons, tag, Object());
            Shared().buttonAdded.Raise(tag, Object());
        }
    }
}

// Builds a tag from up to two model values: "Shop" and "3" give "Shop_3", and "Shop" alone gives
// "Shop". With neither key set, or no context on the object, no tag is added.
void CommandTags::AddTagsFromModelContext()
{
    if (_modelContextKey_1.empty() && _modelContextKey_2.empty())
    {
        return;
    }
    const auto* context = Object().GetComponent<EngineLib::ModelContext>();
    if (context == nullptr)
    {
        return;
    }
    const auto textOf = [context](const std::string& key) -> std::string
    {
        if (key.empty())
        {
            return {};
        }
        const std::optional<Core::Value> value = (*context)[key];
        if (!value.has_value())
        {
            return {};
        }
        // A value that cannot be turned into text counts as missing.
        auto text = Core::ConvertValue<std::string>(*value);
        return text.Ok() ? text.value : std::string();
    };
    std::string second = textOf(_modelContextKey_2);
    if (!second.empty())
    {
        second = "_" + second;
    }
    // Missing values leave a tag of "_" and the second value, or an empty one; it is added all the same.
    AddTag(textOf(_modelContextKey_1) + second, "AddTagsFromModelContext()");
}

// Returns the live list, which changes as objects register. A caller whose work may alter
// registrations should copy it or walk it by index. Tags are matched with their letter case.
const CommandTags::TaggedObjects& CommandTags::GetObjectsWithTag(std::string_view tag)
{
    const auto found = Shared().objects.find(tag);
    return found == Shared().objects.end() ? NoObjects() : found->second;
}

const CommandTags::TaggedObjects& CommandTags::GetButtonsWithTag(std::string_view tag)
{
    // The buttons registry only decides whether there is an answer; the list returned holds all
    // objects under the tag, including those without a button.
    return Shared().buttons.contains(tag) ? GetObjectsWithTag(tag) : NoObjects();
}

// Gathers the buttons that do not carry the tag. An object tagged "A" and "B" is met in the list
// of "B" when "A" is asked for, so skipping the list of "A" is not enough and the object's own
// tags are checked too.
CommandTags::TaggedObjects CommandTags::GetAllOtherButtons(std::string_view tag)
{
    TaggedObjects others;
    for (const auto& [name, list] : Shared().buttons)
    {
        if (name == tag)
        {
            continue;
        }
        for (Engine::SceneObject* object : list)
        {
            const auto* tags = object->GetComponent<CommandTags>();
            // Every listing counts, so an object listed twice is in the answer twice.
            if (tags == nullptr || !tags->HasTag(tag))
            {
                others.push_back(object);
            }
        }
    }
    return others;
}

// The callback runs for later registrations only; objects already listed have to be fetched with
// GetObjectsWithTag. Keep the returned number, as it is the one way to remove the callback.
std::uint32_t CommandTags::AddTagListener(TagListener listener)
{
    return AddListener(Shared().tagAdded, std::move(listener));
}

void CommandTags::RemoveTagListener(std::uint32_t id)
{
    RemoveListener(Shared().tagAdded, id);
}

std::uint32_t CommandTags::AddButtonListener(TagListener listener)
{
    return AddListener(Shared().buttonAdded, std::move(listener));
}

// An unknown number is ignored, so removing the same listener twice does no harm.
void CommandTags::RemoveButtonListener(std::uint32_t id)
{
    RemoveListener(Shared().buttonAdded, id);
}

} // namespace Scripts
