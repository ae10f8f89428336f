#pragma once
/// The input of the current frame: pointers (touch and mouse alike), the wheel,
/// keys and entered text.
///
/// The frame loop feeds it from the window's events at the start of each
/// frame; tests feed it the same way through the Inject calls, between frames.
/// "Pressed" and "released" hold for the one frame that follows them. Escape reads as
/// the back button, and the wheel as a pinch. Positions are in drawing pixels of
/// the letterboxed picture, whatever the window's size or density.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine
{

enum class Key
{
    Unknown,
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    /// The desktop's key for full screen.
    F11,
};

struct Pointer
{
    /// 0 for the mouse; touches count from 1.
    int id = 0;
    /// In drawing pixels (logical size), y downwards.
    glm::vec2 position{0.0F};
    glm::vec2 pressPosition{0.0F};
    /// Movement since the previous frame.
    glm::vec2 delta{0.0F};
    bool down = false;
    bool pressed = false;
    bool released = false;
};

class Input
{
public:
    /// Starts a new frame: one-frame flags and deltas are cleared.
    void BeginFrame();

    void InjectPointerDown(glm::vec2 position, int id = 0);
    void InjectPointerMove(glm::vec2 position, int id = 0);
    void InjectPointerUp(glm::vec2 position, int id = 0);
    void InjectWheel(float delta);
    void InjectKey(Key key, bool down);
    /// A held key that the system repeats: it counts as pressed again, as for a
    /// held Backspace in a text field.
    void InjectKeyRepeat(Key key);
    void InjectText(const std::string& utf8);
    void InjectQuit() { m_quitRequested = true; }

    const std::vector<Pointer>& Pointers() const { return m_pointers; }
    /// The mouse or first touch; a pointer at rest at the origin when none was seen.
    const Pointer& Primary() const;
    const Pointer* Find(int id) const;
    float WheelDelta() const { return m_wheel; }
    /// The wheel as a pinch: positive zooms in.
    float PinchDelta() const { return m_wheel; }
    bool KeyDown(Key key) const;
    bool KeyPressed(Key key) const;
    bool BackPressed() const { return KeyPressed(Key::Escape); }
    /// Keys pressed (or repeated) this frame, in the order they came.
    const std::vector<Key>& PressedKeys() const { return m_pressed; }
    const std::string& Text() const { return m_text; }
    /// Whether a text field wants typed text; the window turns the platform's
    /// text entry (and on-screen keyboard) on and off to match.
    bool TextEntryWanted() const { return m_textEntry; }
    void SetTextEntry(bool wanted) { m_textEntry = wanted; }
    bool QuitRequested() const { return m_quitRequested; }
    /// The screen's density; 96 until the window tells.
    float DotsPerInch() const { return m_dpi; }
    void SetDotsPerInch(float dpi) { m_dpi = dpi; }

private:
    Pointer& Slot(int id);

    std::vector<Pointer> m_pointers;
    std::vector<Key> m_down;
    std::vector<Key> m_pressed;
    std::string m_text;
    float m_wheel = 0.0F;
    bool m_quitRequested = false;
    bool m_textEntry = false;
    float m_dpi = 96.0F;
};

} // namespace Engine
