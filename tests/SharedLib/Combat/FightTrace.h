#pragma once
/// A presentation that writes every combat event down as one readable line.
///
/// A line names the event, the effect, who acts and on whom, with the
/// health of the one acted on and the gauge where the event carries one, so
/// a fight can be read from its trace alone. It may stand in front of another
/// presentation (`shownBy`), which then sees every event after it is written
/// down, and write down the statuses' lives too (`statuses`).

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Statuses/StatusInstance.h"

namespace Testing
{

class TraceAesthetic final : public Core::ICombatAesthetic
{
public:
    static std::string Label(const Core::EntityInstance& entity)
    {
        return entity.GetDataName().value_or("?") + "#" + std::to_string(entity.instanceId);
    }
    static std::string Label(const Core::Value* value)
    {
        const auto entity = value != nullptr ? value->GetObject<Core::EntityInstance>() : nullptr;
        return entity != nullptr ? Label(*entity) : std::string("-");
    }

    void Play(std::string_view aestheticName, std::string_view eventName, Core::ContextContainer& context) override
    {
        std::string line = std::string(eventName) + " " + std::string(aestheticName);
        const Core::Value* source = context.Find(Core::Data::Consts::Source);
        const Core::Value* target = context.Find(Core::Data::Consts::Target);
        if (source != nullptr || target != nullptr)
        {
            line += " " + Label(source) + " > " + Label(target);
        }
        const auto entity = target != nullptr ? target->GetObject<Core::EntityInstance>() : nullptr;
        if (entity != nullptr && entity->HasStat("Health"))
        {
            line += Core::Format(" hp={0}", entity->health);
        }
        if (eventName == "TurnProgress")
        {
            line += " gauge=" + std::to_string(context.GetValueAs<std::int32_t>(Core::Data::Consts::TurnProgress));
        }
        if (eventName == "Hit" || eventName.ends_with("Experience"))
        {
            line += Core::Format(" value={0}", context.GetValueAs<double>(Core::Data::Consts::Value));
        }
        {
            const std::lock_guard lock(m_mutex);
            m_lines.push_back(std::move(line));
        }
        if (onPlay)
        {
            onPlay(eventName);
        }
        if (shownBy)
        {
            shownBy->Play(aestheticName, eventName, context);
        }
    }
    void OnStatusAdded(Core::StatusInstance& status) override
    {
        AddStatus("StatusAdded", status);
        if (shownBy)
        {
            shownBy->OnStatusAdded(status);
        }
    }
    void OnStatusDestroyed(Core::StatusInstance& status) override
    {
        AddStatus("StatusDestroyed", status);
        if (shownBy)
        {
            shownBy->OnStatusDestroyed(status);
        }
    }
    void OnStatusChanged(Core::StatusInstance& status) override
    {
        AddStatus("StatusChanged", status);
        if (shownBy)
        {
            shownBy->OnStatusChanged(status);
        }
    }

    std::vector<std::string> Lines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }
    void Add(std::string line)
    {
        const std::lock_guard lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::size_t Count(std::string_view prefix) const
    {
        const std::lock_guard lock(m_mutex);
        std::size_t count = 0;
        for (const std::string& line : m_lines)
        {
            count += line.starts_with(prefix) ? 1 : 0;
        }
        return count;
    }

    /// Called on the worker after each line, with the event's name.
    std::function<void(std::string_view)> onPlay;
    /// The presentation that shows what is written down, if any.
    std::shared_ptr<Core::ICombatAesthetic> shownBy;
    /// Whether statuses added, changed and ended are written down.
    bool statuses = false;

private:
    void AddStatus(std::string_view what, Core::StatusInstance& status)
    {
        if (statuses)
        {
            Add(std::string(what) + " " + status.DefinitionName() + " on " +
                Label(status.Context() != nullptr ? status.Context()->Find(Core::Data::Consts::Target) : nullptr));
        }
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace Testing
