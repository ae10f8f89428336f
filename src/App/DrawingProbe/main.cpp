// Opens a window on the drawing probe scene.
//   DrawingProbe [--size WIDTHxHEIGHT] [--frames N --screenshot FILE.png]

#include "Scenes/Probes/DrawingProbe.h"
#include "Scenes/Probes/ProbeProgram.h"

int main(int argc, char** argv)
{
    Engine::ApplicationSettings settings;
    settings.title = "Drawing probe";
    return Scenes::RunProbeProgram(argc, argv, settings,
                                   [](Engine::Application& app) { Scenes::BuildDrawingProbe(app); });
}
