#pragma once
/// A presentation that writes every combat event down as one readable line,
/// and the comparison of such a trace with a file kept under tests/.
///
/// A line names the event, the effect, who acts and on whom, with the
/// health of the one acted on and the gauge where the event carries one, so
/// a fight can be read from its trace alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Entities/EntityInstance.h"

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
        const std::lock_guard lock(m_mutex);
        m_lines.push_back(std::move(line));
        if (onPlay)
        {
            onPlay(eventName);
        }
    }
    void OnStatusAdded(Core::StatusInstance&) override {}
    void OnStatusDestroyed(Core::StatusInstance&) override {}
    void OnStatusChanged(Core::StatusInstance&) override {}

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

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

/// Compares `lines` with the kept trace `fileName` (in the Fights folder beside this header) and reports the
/// first line that differs. With QUARRIN_WRITE_TRACES set, writes the file instead.
inline void ExpectKeptTrace(const std::vector<std::string>& lines, const std::string& fileName)
{
    const std::filesystem::path path = std::filesystem::path(QUARRIN_TESTS_DIR) / "SharedLib/Combat/Fights" / fileName;
    if (std::getenv("QUARRIN_WRITE_TRACES") != nullptr)
    {
        std::ofstream out(path);
        for (const std::string& line : lines)
        {
            out << line << '\n';
        }
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "no kept trace " << path.filename().string()
                           << " (run with QUARRIN_WRITE_TRACES=1 to write it)";
    std::vector<std::string> kept;
    for (std::string line; std::getline(in, line);)
    {
        kept.push_back(line);
    }
    const std::size_t common = std::min(kept.size(), lines.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        ASSERT_EQ(lines[i], kept[i]) << fileName << " differs first at line " << (i + 1);
    }
    ASSERT_EQ(lines.size(), kept.size()) << fileName << " differs first at line " << (common + 1) << ": "
                                         << (lines.size() > common ? "the fight went on: " + lines[common]
                                                                   : "the fight ended before: " + kept[common]);
}

} // namespace Testing
