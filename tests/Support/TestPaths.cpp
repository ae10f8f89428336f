/*
 * Returns folders from macros that the build must define as path strings when compiling this file.
 */
#include "Support/TestPaths.h"

namespace Testing
{

std::filesystem::path PackDir()
{
    return QUARRIN_PACK_DIR;
}

std::filesystem::path UiPackDir()
{
    return QUARRIN_UI_PACK_DIR;
}

std::filesystem::path ContentDir()
{
    return QUARRIN_CONTENT_DIR;
}

std::filesystem::path TestsDir()
{
    return QUARRIN_TESTS_DIR;
}

} // namespace Testing
