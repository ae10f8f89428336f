# Compiler policy for every target. g++ 12 destroys the temporaries of a co_await
# expression twice, so only clang 19 or newer is accepted.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Quarrin needs clang 19 or newer (found ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}). "
                        "Use the presets, or ./dev, which select clang++-19.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

find_program(QUARRIN_CCACHE ccache)
if(QUARRIN_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${QUARRIN_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${QUARRIN_CCACHE})
endif()

add_link_options(-fuse-ld=lld)

# The server repeats the rules bit for bit: no contraction of a*b+c into one
# fused operation, no fast-math anywhere.
add_compile_options(-ffp-contract=off -fno-fast-math)
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-gnu-zero-variadic-macro-arguments)

set(QUARRIN_SANITIZE "" CACHE STRING "Sanitizers: empty, 'address' (address, leak, undefined) or 'thread'")
if(QUARRIN_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(QUARRIN_SANITIZED=1)
elseif(QUARRIN_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    add_compile_definitions(QUARRIN_SANITIZED=1)
endif()

if(QUARRIN_FUZZERS)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Precompiled headers are off by default. A precompiled header records the
# absolute paths of the headers it was made from, and clang refuses it when a
# file at such a path has changed since; a header taken from the shared
# compiler cache was made in another checkout, so with ccache it breaks builds
# in every other folder. Turn it on for a checkout that builds without ccache.
option(QUARRIN_PCH "Precompile the common headers of each layer" OFF)
if(QUARRIN_PCH)
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -x c++-header -include <PCH_HEADER>)
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
endif()
