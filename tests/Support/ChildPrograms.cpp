/*
 * Keeps a process-wide map of named child programs, filled by registration objects and searched by
 * RunChildProgram.
 */
#include "Support/ChildPrograms.h"

#include <cstdio>
#include <map>

namespace Testing
{

namespace
{
// Built on first use, so registrations at namespace scope in other source files can fill it
// whatever order they are initialized in.
std::map<std::string, ChildProgram, std::less<>>& Children()
{
    static std::map<std::string, ChildProgram, std::less<>> children;
    return children;
}
} // namespace

ChildProgramRegistration::ChildProgramRegistration(std::string name, ChildProgram program)
{
    // When a name is registered twice, the first child stays.
    Children().emplace(std::move(name), std::move(program));
}

std::optional<int> RunChildProgram(int argc, char** argv)
{
    if (argc < 3 || argv[1] != CHILD_PROGRAM_OPTION)
    {
        return std::nullopt;
    }
    const auto found = Children().find(std::string_view(argv[2]));
    if (found == Children().end())
    {
        std::fprintf(stderr, "no child program named %s\n", argv[2]);
        return 2;
    }
    return found->second(std::vector<std::string>(argv + 3, argv + argc));
}

} // namespace Testing
