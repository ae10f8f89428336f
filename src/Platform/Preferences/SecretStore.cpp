/*
 * Keeps secrets by key, either in a locked map or as one file per key. The file form turns the key
 * into a file name, the same way for reading, writing and deleting, and holds no values in memory,
 * so each Get reads the disk. A write goes to a second file beside the real one and takes its
 * place by rename only once everything has been written and flushed.
 */
#include "Platform/Preferences/SecretStore.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CoreLib/Log/Debug.h"

namespace Platform
{

std::optional<std::string> MemorySecretStore::Get(std::string_view key) const
{
    const std::scoped_lock guard(m_mutex);
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void MemorySecretStore::Set(std::string_view key, std::string_view value)
{
    const std::scoped_lock guard(m_mutex);
    m_values.insert_or_assign(std::string(key), std::string(value));
}

void MemorySecretStore::Delete(std::string_view key)
{
    const std::scoped_lock guard(m_mutex);
    if (const auto found = m_values.find(key); found != m_values.end())
    {
        m_values.erase(found);
    }
}

FileSecretStore::FileSecretStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path FileSecretStore::File(std::string_view key) const
{
    // Keys are the store's own constants; anything that could leave the folder is refused.
    std::string name(key);
    // Each character outside letters, digits and '_' becomes '_', which leaves no separator or dot
    // in the name: "../id" turns into "___id".
    for (char& c : name)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain)
        {
            c = '_';
        }
    }
    return m_folder / name;
}

std::optional<std::string> FileSecretStore::Get(std::string_view key) const
{
    std::ifstream stream(File(key), std::ios::binary);
    // A file that cannot be opened for whatever reason reads as no secret; an existing empty file
    // gives an empty text.
    if (!stream)
    {
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void FileSecretStore::Set(std::string_view key, std::string_view value)
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    ::chmod(m_folder.c_str(), S_IRWXU);
    const std::filesystem::path file = File(key);
    const std::filesystem::path temporary = file.string() + ".new";
    // O_TRUNC empties a file left over from an interrupted write, and O_CLOEXEC keeps the handle
    // from programs started meanwhile. The mode given here applies only when the file is newly
    // created.
    const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (handle < 0)
    {
        Core::Debug::LogErrorF("Cannot write the secret {}: {}", key, std::strerror(errno));
        return;
    }
    ::fchmod(handle, S_IRUSR | S_IWUSR);
    bool written = true;
    // One write may take fewer bytes than asked: of 10 bytes the first call may store 6, and the
    // next starts at offset 6 with 4 left. An empty value skips the loop and gives an empty file.
    for (size_t done = 0; done < value.size();)
    {
        const ssize_t count = ::write(handle, value.data() + done, value.size() - done);
        if (count <= 0)
        {
            written = false;
            break;
        }
        done += static_cast<size_t>(count);
    }
    // The call stands before the && so that it runs even after a failed write; the same order
    // below makes sure the handle is closed. Flushing before the rename keeps the real name from
    // pointing at data that has not reached the disk.
    written = ::fsync(handle) == 0 && written;
    written = ::close(handle) == 0 && written;
    if (!written)
    {
        Core::Debug::LogErrorF("Cannot write the secret {}: {}", key, std::strerror(errno));
        std::filesystem::remove(temporary, error);
        return;
    }
    std::filesystem::rename(temporary, file, error);
    if (error)
    {
        Core::Debug::LogErrorF("Cannot write the secret {}: {}", key, error.message());
        std::filesystem::remove(temporary, error);
    }
}

void FileSecretStore::Delete(std::string_view key)
{
    std::error_code error;
    // The error_code form does not throw, and a file that is not there counts as no error.
    std::filesystem::remove(File(key), error);
}

} // namespace Platform
