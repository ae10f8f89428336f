#pragma once
/// Settings for an application that draws into a picture in memory instead of a
/// window, as every test and benchmark that renders needs.

#include "Engine/Frame/Application.h"

namespace Testing
{

inline Engine::ApplicationSettings OffscreenSettings(int width = 540, int height = 960)
{
    Engine::ApplicationSettings settings;
    settings.window = false;
    settings.width = width;
    settings.height = height;
    return settings;
}

} // namespace Testing
