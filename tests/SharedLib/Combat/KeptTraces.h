#pragma once
/// Fight traces kept as files under tests/, and the comparison that names the
/// first line at which a fight went another way.

#include <gtest/gtest.h>

#include "Support/TestPaths.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Testing
{

/// Compares `lines` with the kept trace `fileName` (in the Fights folder beside this header) and reports the
/// first line that differs. With QUARRIN_WRITE_TRACES set, writes the file instead.
inline void ExpectKeptTrace(const std::vector<std::string>& lines, const std::string& fileName)
{
    const std::filesystem::path path = Testing::TestsDir() / "SharedLib/Combat/Fights" / fileName;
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
