#include "CoreLib/Text/StringId.h"

#include <mutex>
#include <unordered_map>

namespace Core::StringExtensions
{
namespace
{
struct RememberedIds
{
    RememberedIds() { texts.reserve(512); }

    std::mutex lock;
    std::unordered_map<StringId, std::string> texts;
};

RememberedIds& Remembered()
{
    static RememberedIds remembered;
    return remembered;
}
} // namespace

StringId GetID(std::string_view text)
{
    const StringId id = Core::GetID(text);
    RememberedIds& remembered = Remembered();
    const std::scoped_lock guard(remembered.lock);
    remembered.texts.try_emplace(id, text);
    return id;
}

std::string GetFromID(StringId id)
{
    RememberedIds& remembered = Remembered();
    const std::scoped_lock guard(remembered.lock);
    const auto found = remembered.texts.find(id);
    return found != remembered.texts.end() ? found->second : std::to_string(id);
}
} // namespace Core::StringExtensions
