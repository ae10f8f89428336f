#pragma once
/// An append-only file of JSON lines that never outgrows its cap: when a line
/// would take it past the cap, the file moves aside to "<name>.1" (replacing an
/// older one) and a new file begins. The local stand-ins of the outside
/// reporting services write through it, so a long run cannot fill the disk.
/// Any thread may append.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{

class JsonLinesFile
{
public:
    static constexpr std::uintmax_t DEFAULT_CAP_BYTES = 256 * 1024;

    JsonLinesFile(std::filesystem::path file, std::uintmax_t capBytes = DEFAULT_CAP_BYTES);

    /// Appends one line (a newline is added). A write that fails is dropped: a stand-in for a reporting service
    /// must never take the game down, and logging it would feed the crash reports back into themselves.
    void Append(std::string_view jsonLine);

    /// Every line of the current file, oldest first (for tools and tests).
    std::vector<std::string> ReadLines() const;

    const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;
    std::uintmax_t m_cap;
    mutable std::mutex m_mutex;
};

} // namespace Platform
