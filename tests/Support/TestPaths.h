#pragma once
/// Where the tests find the packs that the build compiled and the files kept in
/// the source tree. The folders are compiled into one source file only, so the
/// rest of the tests build the same wherever the tree is checked out.

#include <filesystem>

namespace Testing
{

/// The game-data pack made from content/ by the build.
std::filesystem::path PackDir();
/// The user interface pack (templates, art and looks) made by the build.
std::filesystem::path UiPackDir();
/// The repository's content folder.
std::filesystem::path ContentDir();
/// The repository's tests folder (kept fight traces, maps).
std::filesystem::path TestsDir();

} // namespace Testing
