// quarrin-content SOURCE OUTPUT: compiles the content folder SOURCE into the
// game-data pack folder OUTPUT. On any problem it lists them, leaves OUTPUT as
// it was and exits with 1.
#include <cstdio>

#include <fmt/format.h>

#include "Authoring/ContentCompiler.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fmt::print(stderr, "usage: quarrin-content SOURCE OUTPUT\n");
        return 2;
    }
    const Core::Data::ContentCompiler compiler(argv[1]);
    const Core::Data::CompileResult result = compiler.Run(argv[2]);
    if (!result.succeeded)
    {
        for (const auto& error : result.errors)
        {
            fmt::print(stderr, "error: {}\n", error);
        }
        fmt::print(stderr, "quarrin-content: {} problem(s); the pack in {} was left as it was\n", result.errors.size(),
                   argv[2]);
        return 1;
    }
    fmt::print("quarrin-content: wrote {} files to {}\n", result.files.size(), argv[2]);
    return 0;
}
