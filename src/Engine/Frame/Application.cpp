#include "Engine/Frame/Application.h"

#include <algorithm>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Tasks/WorldLock.h"
#include "Engine/Render/DrawSystem.h"

namespace Engine
{

/// SDL and its companion libraries, started once for the application's life.
struct SdlLibraries
{
    SdlLibraries()
    {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        {
            throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
        }
        if (TTF_WasInit() == 0 && TTF_Init() != 0)
        {
            throw std::runtime_error(std::string("cannot start the font library: ") + TTF_GetError());
        }
        IMG_Init(IMG_INIT_PNG);
    }
    ~SdlLibraries()
    {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

namespace
{
Key ToKey(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    default:
        return Key::Unknown;
    }
}
} // namespace

Application::Application(ApplicationSettings settings)
    : m_settings(std::move(settings)), m_libraries(std::make_unique<SdlLibraries>())
{
    Core::MainThreadContext::BindCurrentThread();
    if (m_settings.window)
    {
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (m_settings.resizable ? SDL_WINDOW_RESIZABLE : 0U);
        m_window = SDL_CreateWindow(m_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    m_settings.width, m_settings.height, flags);
        if (m_window == nullptr)
        {
            throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        }
        m_renderer = Renderer::CreateForWindow(m_window, m_settings.vsync);
        float dpi = 0.0F;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_window), &dpi, nullptr, nullptr) == 0 && dpi > 0.0F)
        {
            m_input.SetDotsPerInch(dpi);
        }
    }
    else
    {
        m_renderer = Renderer::CreateOffscreen(m_settings.width, m_settings.height);
    }
    if (m_settings.logicalWidth > 0 && m_settings.logicalHeight > 0)
    {
        m_renderer->SetLogicalSize(m_settings.logicalWidth, m_settings.logicalHeight);
    }
    m_audio = std::make_unique<AudioSystem>();
    m_scenes = std::make_unique<SceneManager>();
    m_scenes->Services().Provide(*m_audio);
    m_scenes->Services().Provide(m_input);
    m_scenes->Services().Provide(*m_renderer);
}

Application::~Application()
{
    m_scenes->NotifyQuit();
    // Components reach the renderer and sound as they go, so scenes go first.
    m_scenes.reset();
    m_audio.reset();
    m_renderer.reset();
    if (m_window != nullptr)
    {
        SDL_DestroyWindow(m_window);
    }
}

void Application::SetLogicalSize(int width, int height)
{
    m_settings.logicalWidth = width;
    m_settings.logicalHeight = height;
    m_renderer->SetLogicalSize(width, height);
}

void Application::SetWindowSize(int width, int height)
{
    m_settings.width = width;
    m_settings.height = height;
    if (m_window != nullptr)
    {
        SDL_SetWindowSize(m_window, width, height);
        return;
    }
    // An offscreen picture is made anew; textures belong to the renderer, so
    // only a program without textures yet may do this.
    m_renderer = Renderer::CreateOffscreen(width, height);
    m_scenes->Services().Provide(*m_renderer);
    if (m_settings.logicalWidth > 0)
    {
        m_renderer->SetLogicalSize(m_settings.logicalWidth, m_settings.logicalHeight);
    }
}

void Application::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        Translate(event);
    }
}

void Application::Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        m_input.InjectQuit();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
        {
            m_input.InjectPointerDown({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
        {
            m_input.InjectPointerUp({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        }
        break;
    case SDL_MOUSEMOTION:
        m_input.InjectPointerMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        break;
    case SDL_MOUSEWHEEL:
        m_input.InjectWheel(event.wheel.preciseY);
        break;
    case SDL_KEYDOWN:
        m_input.InjectKey(ToKey(event.key.keysym.sym), true);
        break;
    case SDL_KEYUP:
        m_input.InjectKey(ToKey(event.key.keysym.sym), false);
        break;
    case SDL_TEXTINPUT:
        m_input.InjectText(event.text.text);
        break;
    case SDL_APP_LOWMEMORY:
        m_scenes->NotifyLowMemory();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_scenes->NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_scenes->NotifyFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_paused = true;
            m_scenes->NotifyPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (m_paused)
            {
                m_paused = false;
                m_scenes->NotifyPause(false);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void Application::Draw()
{
    DrawSystem& draw = m_scenes->Services().Get<DrawSystem>();
    draw.Build(m_drawList, m_renderer->Size(), m_renderer.get());
    m_renderer->Clear(draw.ClearColor());
    m_renderer->Submit(m_drawList);
    m_renderer->Present();
}

void Application::Frame(float realSeconds)
{
    // The main thread holds the world lock for the whole frame; workers get
    // their turn between frames and whenever a frame waits.
    const Core::WorldLock::Guard world;
    FrameClock& clock = m_scenes->Clock();
    ++clock.frameCount;
    clock.unscaledDeltaTime = realSeconds;
    clock.deltaTime = realSeconds * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.realTime += realSeconds;

    clock.phase = FramePhase::Input;
    PumpEvents();
    m_scenes->RunStart();
    // At most a few fixed steps a frame, so a long stall does not snowball.
    m_fixedAccumulator = std::min(m_fixedAccumulator + clock.deltaTime, 5.0 * clock.fixedDeltaTime);
    while (clock.fixedDeltaTime > 0.0F && m_fixedAccumulator >= clock.fixedDeltaTime)
    {
        m_fixedAccumulator -= clock.fixedDeltaTime;
        m_scenes->RunFixedUpdate();
    }
    // Work posted to the main thread runs first in the update step. A pump
    // makes a fresh queue, so a frame with nothing posted skips it and
    // allocates nothing.
    if (Core::MainThreadContext::PendingCount() > 0)
    {
        Core::MainThreadContext::RunPending();
    }
    m_scenes->RunUpdate();
    m_scenes->RunRoutines();
    m_scenes->RunLateUpdate();
    clock.phase = FramePhase::Draw;
    Draw();
    m_audio->Step(realSeconds);
    m_scenes->RunEndOfFrame();
    // One-frame input ends with the frame; what arrives (or is injected) before
    // the next one belongs to it.
    m_input.BeginFrame();
}

int Application::Run()
{
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    float step = 1.0F / static_cast<float>(std::max(1, m_settings.targetFrameRate));
    while (!QuitRequested())
    {
        Frame(step);
        const double target = 1.0 / std::max(1, m_settings.targetFrameRate);
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
        // Vsync paces a hardware renderer by itself; otherwise sleep out the rest
        // of the frame rather than spin.
        if (!(m_settings.vsync && !m_renderer->IsSoftware()) && elapsed < target)
        {
            SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        // A step longer than a quarter second (a stall, a debugger) counts as a quarter second.
        step = static_cast<float>(std::min(elapsed, 0.25));
    }
    return 0;
}

} // namespace Engine
