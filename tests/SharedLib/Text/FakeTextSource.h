#pragma once
// A text source held in memory: the language table, each language's text file, the stored choice and the
// device language, as a test sets them.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "SharedLib/Text/GameText.h"

namespace Testing
{

using Bytes = std::vector<std::uint8_t>;

inline Bytes TextFileOf(std::vector<std::shared_ptr<Core::Record>> records)
{
    return *Core::ProtobufSerializer::SerializeList(records);
}

class FakeTextSource : public Core::Data::IGameTextSource
{
public:
    std::optional<Bytes> LanguageTable() override
    {
        ++languageReads;
        return languages;
    }
    std::optional<Bytes> TextTable(std::string_view symbol) override
    {
        const auto found = texts.find(std::string(symbol));
        return found != texts.end() ? std::optional<Bytes>(found->second) : std::nullopt;
    }
    std::optional<std::string> StoredLanguage() override { return stored; }
    void StoreLanguage(std::string_view symbol) override { stored = std::string(symbol); }
    int DeviceLanguage() override { return device; }
    /// Framed, each load waits until the test ends its frame (`frames`, oldest first).
    Core::Task<> AfterOneFrame() override
    {
        if (!framed)
        {
            return Core::Tasks::Completed();
        }
        frames.emplace_back();
        return frames.back().GetTask();
    }
    /// Ends the oldest frame a load waits for.
    void EndFrame()
    {
        Core::TaskSource<> frame = frames.front();
        frames.erase(frames.begin());
        frame.TrySetResult();
    }

    std::optional<Bytes> languages;
    std::map<std::string, Bytes> texts;
    std::optional<std::string> stored;
    int device = 0;
    int languageReads = 0;
    bool framed = false;
    std::vector<Core::TaskSource<>> frames;
};

} // namespace Testing
