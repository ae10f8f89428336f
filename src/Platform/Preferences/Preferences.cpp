/*
 * Holds typed values in a map behind one mutex and, in the file form, loads them from JSON at
 * construction and writes them back on Save. Setters and deletions change memory alone, so a
 * change reaches the disk only with the next Save. Each stored value carries its kind, in memory
 * as the variant's alternative and in the file as a "kind" text, and the getters rely on it to
 * refuse a value of another kind.
 */
#include "Platform/Preferences/Preferences.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "CoreLib/Log/Debug.h"
#include "Platform/Folders/Folders.h"
#include "Platform/Folders/SaveFailures.h"

namespace Platform
{

bool MemoryPreferences::HasKey(std::string_view key) const
{
    const std::lock_guard lock(m_mutex);
    return m_values.find(key) != m_values.end();
}

int MemoryPreferences::GetInt(std::string_view key, int fallback) const
{
    const std::lock_guard lock(m_mutex);
    auto found = m_values.find(key);
    // No conversion takes place: a key set with SetFloat to 3.0 gives the fallback here, just as a
    // missing key does.
    return found != m_values.end() && std::holds_alternative<int>(found->second) ? std::get<int>(found->second)
                                                                                 : fallback;
}

void MemoryPreferences::SetInt(std::string_view key, int value)
{
    const std::lock_guard lock(m_mutex);
    // Replaces whatever the key held, even a value of another kind.
    m_values.insert_or_assign(std::string(key), Entry(value));
}

float MemoryPreferences::GetFloat(std::string_view key, float fallback) const
{
    const std::lock_guard lock(m_mutex);
    auto found = m_values.find(key);
    return found != m_values.end() && std::holds_alternative<float>(found->second) ? std::get<float>(found->second)
                                                                                   : fallback;
}

void MemoryPreferences::SetFloat(std::string_view key, float value)
{
    const std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(key), Entry(value));
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view fallback) const
{
    const std::lock_guard lock(m_mutex);
    auto found = m_values.find(key);
    // The text is copied while the lock is held, so the caller's string stays valid when another
    // thread changes the key.
    return found != m_values.end() && std::holds_alternative<std::string>(found->second)
               ? std::get<std::string>(found->second)
               : std::string(fallback);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value)
{
    const std::lock_guard lock(m_mutex);
    // The variant does not take a string_view by itself, so the text is made a std::string first.
    m_values.insert_or_assign(std::string(key), Entry(std::string(value)));
}

void MemoryPreferences::DeleteKey(std::string_view key)
{
    const std::lock_guard lock(m_mutex);
    // The map's std::less<> lets find compare with the string_view directly. Deleting a key that
    // is absent does nothing.
    if (auto found = m_values.find(key); found != m_values.end())
    {
        m_values.erase(found);
    }
}

void MemoryPreferences::DeleteAll()
{
    const std::lock_guard lock(m_mutex);
    m_values.clear();
}

// Fills the inherited map without the lock, as no other thread can know the object yet. A file
// that cannot be opened leaves the preferences empty without a log line.
FilePreferences::FilePreferences(std::filesystem::path file) : m_file(std::move(file))
{
    std::ifstream in(m_file);
    if (!in)
    {
        return;
    }
    try
    {
        // Throws on text that is not JSON, an empty file included; the at() and get() calls below
        // throw on a missing member or a wrong type. All of these end in the one handler.
        const nlohmann::json document = nlohmann::json::parse(in);
        for (const auto& [key, entry] : document.items())
        {
            const std::string kind = entry.at("kind").get<std::string>();
            if (kind == "int")
            {
                m_values.insert_or_assign(key, Entry(entry.at("value").get<int>()));
            }
            else if (kind == "float")
            {
                m_values.insert_or_assign(key, Entry(entry.at("value").get<float>()));
            }
            else
            {
                // Every kind other than "int" and "float" is read as text, so a new kind needs its
                // own branch before this one.
                m_values.insert_or_assign(key, Entry(entry.at("value").get<std::string>()));
            }
        }
    }
    catch (const std::exception& error)
    {
        // Entries read before the error are dropped too, so a damaged file never leaves half of
        // its values loaded.
        m_values.clear();
        // Closed before the move, since some platforms do not rename a file that is still open.
        in.close();
        // Online the file holds the player's id: the damaged one is kept for whoever can still read it, and the
        // next save starts a new file in its place.
        const std::filesystem::path kept = SetAsideDamaged(m_file);
        Core::Debug::LogErrorF("Preferences file {} is damaged and was set aside as {}: {}", m_file.string(),
                               kept.empty() ? std::string("(it could not be moved)") : kept.string(), error.what());
    }
}

void FilePreferences::Save()
{
    nlohmann::json document = nlohmann::json::object();
    {
        // The lock covers only the copy into the document, so readers and writers do not wait for
        // the disk.
        const std::lock_guard lock(m_mutex);
        // Counts attempts: a save that fails further down is included.
        ++m_saves;
        for (const auto& [key, entry] : m_values)
        {
            std::visit(
                [&](const auto& value)
                {
                    using V = std::decay_t<decltype(value)>;
                    // The kind is written beside the value because a JSON number does not tell
                    // which getter may read it: a float 0.5 becomes {"kind": "float", "value":
                    // 0.5}. The names must match those the constructor compares.
                    const char* kind = std::is_same_v<V, int> ? "int" : std::is_same_v<V, float> ? "float" : "string";
                    document[key] = {{"kind", kind}, {"value", value}};
                },
                entry);
        }
    }
    std::error_code error;
    std::filesystem::create_directories(m_file.parent_path(), error);
    // Lies in the same folder as the real file, so the rename stays within one file system.
    const std::filesystem::path temporary = m_file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << document.dump(1);
        // A full disk shows only when the buffer goes out: the old file stays until the new one is whole.
        out.close();
        if (out.fail())
        {
            Core::Debug::LogErrorF("Cannot write preferences to {}", temporary.string());
            std::filesystem::remove(temporary, error);
            SaveFailures::Report("the preferences");
            return;
        }
    }
    std::filesystem::rename(temporary, m_file, error);
    if (error)
    {
        Core::Debug::LogErrorF("Cannot replace preferences file {}: {}", m_file.string(), error.message());
        SaveFailures::Report("the preferences");
    }
}

} // namespace Platform
