// Opens a window on the widget gallery.
//   WidgetGallery [--size WIDTHxHEIGHT] [--frames N --screenshot FILE.png]

#include "Scenes/Probes/ProbeProgram.h"
#include "Scenes/Probes/WidgetGallery.h"

int main(int argc, char** argv)
{
    Engine::ApplicationSettings settings;
    settings.title = "Widget gallery";
    // Laid out for this portrait size, and letterboxed into any window.
    settings.designWidth = 540;
    settings.designHeight = 960;
    return Scenes::RunProbeProgram(argc, argv, settings,
                                   [](Engine::Application& app) { Scenes::BuildWidgetGallery(app); });
}
