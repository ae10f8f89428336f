#pragma once
/// Programs that a test starts as a process of its own, built into the test
/// program and never listed as tests.
///
/// `test-program --child <name> <arguments...>` runs the child registered under
/// that name instead of the tests, and exits with what it returns. A test that
/// must kill a client or watch it exit starts one so, by its own path.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Testing
{

using ChildProgram = std::function<int(const std::vector<std::string>& arguments)>;

/// Registers a child under `name`; made once, by a namespace-scope object.
struct ChildProgramRegistration
{
    ChildProgramRegistration(std::string name, ChildProgram program);
};

/// The argument that names the child to run in place of the tests.
constexpr std::string_view CHILD_PROGRAM_OPTION = "--child";

/// Runs the child that `argv` names; none when `argv` names no child (the tests then run), otherwise its exit code.
/// A name that no child has exits with 2.
std::optional<int> RunChildProgram(int argc, char** argv);

} // namespace Testing
