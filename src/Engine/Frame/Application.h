#pragma once
/// The running program: window (or an offscreen picture), renderer, input,
/// sound and scenes, and the frame loop that drives them.
///
/// One frame, under the world lock: input, start hooks, fixed steps, work
/// posted to the main thread, update, routines and tweens,
/// late update, drawing, sound, end of frame (end-of-frame routines, then the
/// destructions of the frame). Run paces frames by vsync or the target frame
/// rate and sleeps between them; tests call Frame with steps of their own. The
/// thread that makes the application becomes the main thread.
///
/// Under Run, a frame that would draw the picture already on screen draws
/// nothing, and once nothing has changed for a few frames and no event has come
/// the loop rests: it runs a few frames a second, and wakes at once for an
/// event or work posted to the main thread. While the player waits on the
/// program itself (a load, a transition) frames follow each other at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Frame/Display.h"
#include "Engine/Frame/EngineFrameTime.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/PictureMemo.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneManager.h"

struct SDL_Window;
union SDL_Event;

namespace Engine
{

struct ApplicationSettings
{
    std::string title = "Application";
    /// Window size in screen points; portrait by default.
    int width = 540;
    int height = 960;
    /// The size the program is designed for, whose shape the picture keeps in a
    /// window of any size (letterboxed); 0 takes the window's first size.
    int designWidth = 0;
    int designHeight = 0;
    /// Without a window the renderer draws into a picture in memory.
    bool window = true;
    bool resizable = true;
    /// A fixed drawing size that the renderer scales into the window (blurred at
    /// odd scales); 0 draws in the window's own pixels, letterboxed to the design shape.
    int logicalWidth = 0;
    int logicalHeight = 0;
    bool vsync = true;
    int targetFrameRate = 60;
};

class Application
{
public:
    explicit Application(ApplicationSettings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    SceneManager& Scenes() { return *m_scenes; }
    Renderer& GetRenderer() { return *m_renderer; }
    Input& GetInput() { return m_input; }
    AudioSystem& Audio() { return *m_audio; }
    /// The picture of the current frame: its place in the window and its scale.
    const Display& GetDisplay() const { return m_display; }
    /// The draw list of the last frame, finished.
    const DrawList& LastDrawList() const { return m_drawList; }

    /// Runs one frame that lasted `realSeconds`.
    void Frame(float realSeconds);
    /// Runs frames until quit is asked (window closed or RequestQuit); returns the exit code.
    int Run();
    void RequestQuit() { m_quit = true; }
    bool QuitRequested() const { return m_quit || m_input.QuitRequested(); }

    void SetTargetFrameRate(int framesPerSecond) { m_settings.targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return m_settings.targetFrameRate; }
    /// Whether frames are drawn into the picture. Off, a frame still builds its draw list (every drawable's own
    /// work) but nothing is rasterised: long runs that nobody looks at, as a test's thousands of random inputs,
    /// go several times faster.
    void SetRasterising(bool rasterise);
    /// Whether a frame that would draw the picture already drawn leaves it as it is. Run turns it on; frames
    /// stepped by hand draw every time unless asked, so a picture read after them is always the last frame's.
    void SetSkippingUnchangedFrames(bool skip);
    /// Frames rasterised so far, and how many frames in a row before this one showed nothing new.
    uint64_t FramesDrawn() const { return m_framesDrawn; }
    /// Whether the last frame left its picture undrawn because it came too soon after the one before (see
    /// SetWaitingTest): the screen still shows an older picture.
    bool PictureHeld() const { return m_pictureHeld; }
    int UnchangedFrames() const { return m_unchangedFrames; }
    /// Asked by Run after each frame: whether the player is waiting on the program itself (a load, a transition)
    /// with nothing to act on. While it says so the next frame starts at once instead of at the display's pace,
    /// so that work which takes a step a frame runs at the speed of the work. Unset, every frame is paced; a wait
    /// of more than a few seconds is paced too.
    void SetWaitingTest(std::function<bool()> playerWaits) { m_playerWaits = std::move(playerWaits); }
    /// Called by Run after each frame, before the wait for the next.
    void SetAfterFrame(std::function<void()> afterFrame) { m_afterFrame = std::move(afterFrame); }
    /// Changes the drawing size (letterboxed into the window).
    void SetLogicalSize(int width, int height);
    /// Resizes the window (or the offscreen picture).
    void SetWindowSize(int width, int height);
    /// Keeps the display from dimming or sleeping while the program runs. The frame loop already goes on when the
    /// window loses the focus or is minimised (more slowly then), so the game keeps running in the background.
    void KeepAwake();
    /// The window fills its screen, or goes back to the size it had; F11 does the same.
    void SetFullScreen(bool fullScreen);
    bool FullScreen() const;
    /// The window's size the last time it was neither full screen nor maximised, in screen points: the size to
    /// open it at next time.
    glm::ivec2 WindowedSize() const;

private:
    void PumpEvents();
    void Translate(const SDL_Event& event);
    void UpdateDisplay();
    /// A window point (or a touch's fraction of the window) in picture pixels.
    glm::vec2 FromWindowPoint(float x, float y) const;
    glm::vec2 FromTouch(float x, float y) const;
    int PointerIdOfFinger(int64_t finger, bool release);
    void ApplyTextEntry();
    void Draw();
    /// Draws the finished draw list in `frame` unless it shows what is already there; true when it drew.
    bool DrawPicture(const PictureFrame& frame, bool bars);
    /// Waits up to `seconds` for an event or for work posted to the main thread.
    void Rest(double seconds);

    ApplicationSettings m_settings;
    std::unique_ptr<struct SdlLibraries> m_libraries;
    SDL_Window* m_window = nullptr;
    glm::ivec2 m_windowedSize{0, 0};
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<AudioSystem> m_audio;
    std::unique_ptr<SceneManager> m_scenes;
    /// The default frame time of the process while this application runs.
    std::unique_ptr<EngineFrameTime> m_frameTime;
    Input m_input;
    DrawList m_drawList;
    Display m_display;
    /// The pointer id given to each finger down, so touches count from 1.
    std::vector<std::pair<int64_t, int>> m_fingers;
    bool m_textEntryActive = false;
    double m_fixedAccumulator = 0.0;
    bool m_quit = false;
    bool m_paused = false;
    bool m_rasterise = true;
    bool m_skipUnchanged = false;
    PictureMemo m_shownPicture;
    uint64_t m_framesDrawn = 0;
    int m_unchangedFrames = 0;
    /// Whether this frame's pump found an event of any kind.
    bool m_eventsThisFrame = false;
    std::function<bool()> m_playerWaits;
    /// Whether the next frame leaves a changed picture undrawn, and whether the last one did.
    bool m_holdPicture = false;
    bool m_pictureHeld = false;
    uint64_t m_lastDrawnCounter = 0;
    /// When the player's present wait began, on the performance counter; none while they are not waiting.
    std::optional<uint64_t> m_waitingSince;
    std::function<void()> m_afterFrame;
};

} // namespace Engine
