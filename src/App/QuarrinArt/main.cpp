// Makes the user interface's pack: pictures and sounds from their text sources, and the templates.
//   quarrin-art ART_SOURCE SOUND_SOURCE TEMPLATE_SOURCE OUTPUT
// The build rasterises the drawings into OUTPUT/art first; this writes the
// rest, copies the templates and lists everything in OUTPUT/catalog.tsv. Every
// picture is then also written decoded, so that the client loads it without
// inflating it.

#include <cstdio>

#include <exception>
#include <filesystem>
#include <fmt/format.h>

#include "Authoring/Art/ArtPack.h"
#include "Engine/Render/PixelFile.h"

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        fmt::print(stderr, "usage: quarrin-art ART_SOURCE SOUND_SOURCE TEMPLATE_SOURCE OUTPUT\n");
        return 2;
    }
    try
    {
        Authoring::Art::BuildArtPack(argv[1], argv[2], argv[3], argv[4]);
        Engine::PixelFile::WriteForFolder(std::filesystem::path(argv[4]) / "art");
    }
    catch (const std::exception& error)
    {
        fmt::print(stderr, "quarrin-art: {}\n", error.what());
        return 1;
    }
    return 0;
}
