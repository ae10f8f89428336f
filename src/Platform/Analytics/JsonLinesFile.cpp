/*
 * Appends and reads lines under one mutex, opening the file by its path on each call, so no handle
 * is left pointing at a file that was moved aside.
 */
#include "Platform/Analytics/JsonLinesFile.h"

#include <fstream>

namespace Platform
{

JsonLinesFile::JsonLinesFile(std::filesystem::path file, std::uintmax_t capBytes)
    : m_file(std::move(file)), m_cap(capBytes)
{
}

void JsonLinesFile::Append(std::string_view jsonLine)
{
    const std::lock_guard lock(m_mutex);
    std::error_code error;
    std::filesystem::create_directories(m_file.parent_path(), error);
    const std::uintmax_t size = std::filesystem::exists(m_file, error) ? std::filesystem::file_size(m_file, error) : 0;
    // The 1 counts the newline. With a cap of 100 and 60 bytes on disk, a line of 39 still fits at
    // exactly 100, while one of 40 makes 101 and moves the file aside first.
    if (!error && size > 0 && size + jsonLine.size() + 1 > m_cap)
    {
        std::filesystem::path aside = m_file;
        aside += ".1";
        std::filesystem::rename(m_file, aside, error);
    }
    std::ofstream out(m_file, std::ios::app | std::ios::binary);
    out << jsonLine << '\n';
}

std::vector<std::string> JsonLinesFile::ReadLines() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    std::ifstream in(m_file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace Platform
