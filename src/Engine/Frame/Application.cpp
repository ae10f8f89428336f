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
#include "Platform/Locale/DeviceLanguage.h"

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
    case SDLK_F11:
        return Key::F11;
    default:
        return Key::Unknown;
    }
}
/// The device's preferred locales, best first, as the system reports them now.
std::vector<Platform::Locale> PreferredLocales()
{
    std::vector<Platform::Locale> locales;
    SDL_Locale* reported = SDL_GetPreferredLocales();
    if (reported == nullptr)
    {
        return locales;
    }
    for (const SDL_Locale* locale = reported; locale->language != nullptr; ++locale)
    {
        locales.push_back({locale->language, locale->country != nullptr ? locale->country : ""});
    }
    SDL_free(reported);
    return locales;
}

/// Neither full screen nor maximised: its size is one the player chose.
bool Windowed(SDL_Window* window)
{
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0;
}

} // namespace

Application::Application(ApplicationSettings settings)
    : m_settings(std::move(settings)), m_libraries(std::make_unique<SdlLibraries>())
{
    Core::MainThreadContext::BindCurrentThread();
    m_windowedSize = {m_settings.width, m_settings.height};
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
        // Typed text arrives only while a text field asks for it.
        SDL_StopTextInput();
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
    m_display.designSize = {m_settings.logicalWidth > 0  ? m_settings.logicalWidth
                            : m_settings.designWidth > 0 ? m_settings.designWidth
                                                         : m_settings.width,
                            m_settings.logicalHeight > 0  ? m_settings.logicalHeight
                            : m_settings.designHeight > 0 ? m_settings.designHeight
                                                          : m_settings.height};
    UpdateDisplay();
    m_audio = std::make_unique<AudioSystem>();
    m_scenes = std::make_unique<SceneManager>();
    m_scenes->Services().Provide(m_display);
    m_scenes->Services().Provide(*m_audio);
    m_scenes->Services().Provide(m_input);
    m_scenes->Services().Provide(*m_renderer);
    // Scene code that offers to quit the game asks the application itself.
    m_scenes->Services().Provide(*this);
    m_frameTime = std::make_unique<EngineFrameTime>(m_scenes->Clock());
    Core::Time::SetDefault(m_frameTime.get());
    Platform::SetPreferredLocales(&PreferredLocales);
}

Application::~Application()
{
    m_scenes->NotifyQuit();
    // Timers that outlive the loop go back to the system clock rather than read a clock that is gone.
    Core::Time::SetDefault(nullptr);
    Platform::SetPreferredLocales(nullptr);
    // Components reach the renderer and sound as they go, so scenes go first.
    m_scenes.reset();
    m_audio.reset();
    m_renderer.reset();
    if (m_window != nullptr)
    {
        SDL_DestroyWindow(m_window);
    }
}

void Application::SetRasterising(bool rasterise)
{
    m_rasterise = rasterise;
    m_shownPicture.Forget();
}

void Application::SetSkippingUnchangedFrames(bool skip)
{
    m_skipUnchanged = skip;
    m_shownPicture.Forget();
}

void Application::SetLogicalSize(int width, int height)
{
    m_shownPicture.Forget();
    m_settings.logicalWidth = width;
    m_settings.logicalHeight = height;
    m_renderer->SetLogicalSize(width, height);
    if (width > 0 && height > 0)
    {
        m_display.designSize = {width, height};
    }
    UpdateDisplay();
}

void Application::SetWindowSize(int width, int height)
{
    m_shownPicture.Forget();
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
    UpdateDisplay();
}

void Application::KeepAwake()
{
    SDL_DisableScreenSaver();
}

void Application::SetFullScreen(bool fullScreen)
{
    if (m_window != nullptr && fullScreen != FullScreen())
    {
        if (fullScreen && Windowed(m_window))
        {
            SDL_GetWindowSize(m_window, &m_windowedSize.x, &m_windowedSize.y);
        }
        // The desktop's own mode: the screen is not switched, the window covers it and the picture is
        // letterboxed into it like into any other size.
        SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0U);
        if (!fullScreen && m_windowedSize.x > 0 && m_windowedSize.y > 0)
        {
            // Not every desktop gives the window its size back by itself.
            SDL_SetWindowSize(m_window, m_windowedSize.x, m_windowedSize.y);
        }
        m_shownPicture.Forget();
    }
}

bool Application::FullScreen() const
{
    return m_window != nullptr && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

glm::ivec2 Application::WindowedSize() const
{
    glm::ivec2 size = m_windowedSize;
    if (m_window != nullptr && Windowed(m_window))
    {
        SDL_GetWindowSize(m_window, &size.x, &size.y);
    }
    return size;
}

void Application::UpdateDisplay()
{
    const glm::ivec2 output = m_renderer->OutputSize();
    if (m_settings.logicalWidth > 0 && m_settings.logicalHeight > 0)
    {
        m_display.viewport = {0, 0, m_settings.logicalWidth, m_settings.logicalHeight};
    }
    else
    {
        m_display.viewport = Display::Letterbox(output, m_display.designSize);
    }
    m_display.pixelsPerPoint = 1.0F;
    if (m_window != nullptr)
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(m_window, &width, &height);
        if (width > 0)
        {
            m_display.pixelsPerPoint = static_cast<float>(output.x) / static_cast<float>(width);
        }
    }
}

glm::vec2 Application::FromWindowPoint(float x, float y) const
{
    if (m_settings.logicalWidth > 0)
    {
        // The renderer has already mapped the point into its logical size.
        return {x, y};
    }
    return {x * m_display.pixelsPerPoint - static_cast<float>(m_display.viewport.x),
            y * m_display.pixelsPerPoint - static_cast<float>(m_display.viewport.y)};
}

glm::vec2 Application::FromTouch(float x, float y) const
{
    const glm::ivec2 output = m_renderer->OutputSize();
    return {x * static_cast<float>(output.x) - static_cast<float>(m_display.viewport.x),
            y * static_cast<float>(output.y) - static_cast<float>(m_display.viewport.y)};
}

int Application::PointerIdOfFinger(int64_t finger, bool release)
{
    for (auto it = m_fingers.begin(); it != m_fingers.end(); ++it)
    {
        if (it->first == finger)
        {
            const int id = it->second;
            if (release)
            {
                m_fingers.erase(it);
            }
            return id;
        }
    }
    // The lowest free id, so a lone touch is always pointer 1.
    int id = 1;
    while (std::any_of(m_fingers.begin(), m_fingers.end(), [&](const auto& entry) { return entry.second == id; }))
    {
        ++id;
    }
    if (!release)
    {
        m_fingers.emplace_back(finger, id);
    }
    return id;
}

void Application::ApplyTextEntry()
{
    const bool wanted = m_input.TextEntryWanted();
    if (m_window == nullptr || wanted == m_textEntryActive)
    {
        return;
    }
    m_textEntryActive = wanted;
    if (wanted)
    {
        SDL_StartTextInput();
    }
    else
    {
        SDL_StopTextInput();
    }
}

void Application::PumpEvents()
{
    m_eventsThisFrame = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        m_eventsThisFrame = true;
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
    // Touches arrive as fingers; the mouse events that the system makes from
    // them are dropped, so a tap is one press and not two.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        {
            m_input.InjectPointerDown(
                FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        {
            m_input.InjectPointerUp(
                FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
        {
            m_input.InjectPointerMove(
                FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        break;
    case SDL_FINGERDOWN:
        m_input.InjectPointerDown(FromTouch(event.tfinger.x, event.tfinger.y),
                                  PointerIdOfFinger(event.tfinger.fingerId, false));
        break;
    case SDL_FINGERMOTION:
        m_input.InjectPointerMove(FromTouch(event.tfinger.x, event.tfinger.y),
                                  PointerIdOfFinger(event.tfinger.fingerId, false));
        break;
    case SDL_FINGERUP:
        m_input.InjectPointerUp(FromTouch(event.tfinger.x, event.tfinger.y),
                                PointerIdOfFinger(event.tfinger.fingerId, true));
        break;
    case SDL_MOUSEWHEEL:
        m_input.InjectWheel(event.wheel.preciseY);
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat != 0)
        {
            m_input.InjectKeyRepeat(ToKey(event.key.keysym.sym));
        }
        else
        {
            m_input.InjectKey(ToKey(event.key.keysym.sym), true);
        }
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
        // The window's picture may be gone or of another size: the next frame draws whatever it shows.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            m_shownPicture.Forget();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && Windowed(m_window))
            {
                m_windowedSize = {event.window.data1, event.window.data2};
            }
            break;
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
            m_shownPicture.Forget();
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
    const bool logical = m_settings.logicalWidth > 0 && m_settings.logicalHeight > 0;
    if (!m_rasterise)
    {
        draw.Build(m_drawList, logical ? m_renderer->Size() : m_display.Size(), m_renderer.get());
        return;
    }
    if (logical)
    {
        draw.Build(m_drawList, m_renderer->Size(), m_renderer.get());
        const glm::ivec2 size = m_renderer->Size();
        DrawPicture({m_renderer->OutputSize(), {0, 0, size.x, size.y}, draw.ClearColor().ToColor32()}, false);
        return;
    }
    draw.Build(m_drawList, m_display.Size(), m_renderer.get());
    const glm::ivec2 output = m_renderer->OutputSize();
    const glm::ivec4& viewport = m_display.viewport;
    const bool bars = viewport.x > 0 || viewport.y > 0 || viewport.z < output.x || viewport.w < output.y;
    DrawPicture({output, viewport, draw.ClearColor().ToColor32()}, bars);
}

bool Application::DrawPicture(const PictureFrame& frame, bool bars)
{
    const Damage damage = m_skipUnchanged ? m_shownPicture.Compare(m_drawList, frame) : Damage{};
    if (damage.None())
    {
        ++m_unchangedFrames;
        m_pictureHeld = false;
        return false;
    }
    // What changed is drawn with the first frame after the hold: the memo still has the picture on screen.
    m_pictureHeld = m_holdPicture;
    if (m_pictureHeld)
    {
        return false;
    }
    m_lastDrawnCounter = SDL_GetPerformanceCounter();
    m_unchangedFrames = 0;
    ++m_framesDrawn;
    if (m_skipUnchanged)
    {
        m_shownPicture.Remember(m_drawList, frame);
    }
    const Color32 background = frame.background;
    const Color fill = Color::FromBytes(background.r, background.g, background.b);
    SDL_Renderer* native = m_renderer->Native();
    const bool logical = m_settings.logicalWidth > 0 && m_settings.logicalHeight > 0;
    const SDL_Rect picture{frame.viewport.x, frame.viewport.y, frame.viewport.z, frame.viewport.w};
    // A picture that stays on screen between frames takes only what changed:
    // the rectangle around the triangles that moved, cleared and drawn again.
    if (!damage.whole && m_renderer->KeepsPicture())
    {
        if (!logical)
        {
            SDL_RenderSetViewport(native, &picture);
        }
        m_renderer->Fill(damage.rect, fill);
        m_renderer->Submit(m_drawList, damage.rect);
        m_renderer->Present();
        return true;
    }
    if (logical)
    {
        m_renderer->Clear(Color::FromBytes(background.r, background.g, background.b, background.a));
        m_renderer->Submit(m_drawList);
        m_renderer->Present();
        return true;
    }
    // Black bars over the whole output, then the picture in its own viewport,
    // where every coordinate and clip rectangle starts at its top-left corner.
    // The software renderer pays for every pixel it touches: the bars are
    // cleared only when there are bars, and the background is written, not
    // blended.
    SDL_RenderSetViewport(native, nullptr);
    m_renderer->Clear(bars ? Color{0.0F, 0.0F, 0.0F, 1.0F} : fill);
    SDL_RenderSetViewport(native, &picture);
    if (bars)
    {
        m_renderer->Fill({0, 0, picture.w, picture.h}, fill);
    }
    m_renderer->Submit(m_drawList);
    m_renderer->Present();
    return true;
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
    UpdateDisplay();
    PumpEvents();
    if (m_input.KeyPressed(Key::F11))
    {
        SetFullScreen(!FullScreen());
    }
    // Widgets hear this frame's pointers and keys before any update runs.
    m_scenes->RunSystems(FramePhase::Input);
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
    ApplyTextEntry();
    // One-frame input ends with the frame; what arrives (or is injected) before
    // the next one belongs to it.
    m_input.BeginFrame();
}

int Application::Run()
{
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    float step = 1.0F / static_cast<float>(std::max(1, m_settings.targetFrameRate));
    SetSkippingUnchangedFrames(true);
    while (!QuitRequested())
    {
        Frame(step);
        if (m_afterFrame)
        {
            m_afterFrame();
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / frequency;
        const double rest = FrameRestSeconds(m_unchangedFrames, m_eventsThisFrame);
        m_holdPicture = false;
        const bool waits = !m_paused && m_playerWaits && m_playerWaits();
        m_waitingSince = waits ? m_waitingSince.value_or(now) : std::optional<Uint64>();
        // A wait longer than that is not one on frames, and an input block that was never released must not
        // keep a whole core busy: such a wait is paced again.
        constexpr double LONGEST_UNPACED_SECONDS = 5.0;
        if (waits && static_cast<double>(now - *m_waitingSince) / frequency < LONGEST_UNPACED_SECONDS)
        {
            // Nothing to pace for: the next frame takes the load's next step at once, and draws only once a
            // display's frame has gone by since the last picture.
            const double sinceDrawn = static_cast<double>(now - m_lastDrawnCounter) / frequency;
            m_holdPicture = sinceDrawn < 1.0 / std::max(1, m_settings.targetFrameRate);
        }
        else if (rest > 0.0 && !m_paused)
        {
            Rest(rest - elapsed);
        }
        else
        {
            // Vsync, where the display honours it, has already held the frame back;
            // without it (software drawing, a virtual display) sleep out the rest.
            const double sleep = FrameSleepSeconds(elapsed, m_settings.targetFrameRate, m_paused);
            if (sleep > 0.0)
            {
                SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
            }
        }
        const Uint64 next = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(next - last) / frequency;
        last = next;
        // A step longer than a quarter second (a stall, a debugger) counts as a quarter second.
        step = static_cast<float>(std::min(elapsed, 0.25));
    }
    return 0;
}

void Application::Rest(double seconds)
{
    // In short naps rather than one wait on the event queue: work posted from
    // another thread (a server's answer, a finished load) wakes no event, and
    // some video drivers cannot wait at all.
    constexpr Uint32 NAP_MS = 5;
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::max(0.0, seconds) * 1000.0);
    while (SDL_GetTicks64() < until && Core::MainThreadContext::PendingCount() == 0)
    {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        {
            return;
        }
        SDL_Delay(NAP_MS);
    }
}

} // namespace Engine
