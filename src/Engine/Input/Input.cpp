/*
 * Gathers injected events into the state that the rest of a frame reads. BeginFrame has to run
 * before the frame's events are injected, because it wipes presses, releases, movement, text and
 * wheel, while positions and held keys carry over. Pointer events go through Slot, which finds the
 * entry of an id or adds one.
 */
#include "Engine/Input/Input.h"

#include <algorithm>

namespace Engine
{

void Input::BeginFrame()
{
    for (Pointer& pointer : m_pointers)
    {
        pointer.pressed = false;
        pointer.released = false;
        pointer.delta = glm::vec2(0.0F);
    }
    // A touch that ended is forgotten a frame after its release was seen.
    std::erase_if(m_pointers, [](const Pointer& p) { return p.id != 0 && !p.down; });
    m_pressed.clear();
    m_text.clear();
    m_wheel = 0.0F;
}

Pointer& Input::Slot(int id)
{
    for (Pointer& pointer : m_pointers)
    {
        if (pointer.id == id)
        {
            return pointer;
        }
    }
    // The reference holds only until the list next grows or is erased from, so callers use it at
    // once.
    Pointer& pointer = m_pointers.emplace_back();
    pointer.id = id;
    return pointer;
}

void Input::InjectPointerDown(glm::vec2 position, int id)
{
    Pointer& pointer = Slot(id);
    pointer.position = position;
    pointer.pressPosition = position;
    pointer.down = true;
    pointer.pressed = true;
}

void Input::InjectPointerMove(glm::vec2 position, int id)
{
    Pointer& pointer = Slot(id);
    // Summed before the position changes, so several moves in a frame add up: x from 10 to 12 to
    // 15 gives 2 + 3 = 5.
    pointer.delta += position - pointer.position;
    pointer.position = position;
}

void Input::InjectPointerUp(glm::vec2 position, int id)
{
    Pointer& pointer = Slot(id);
    pointer.position = position;
    pointer.down = false;
    // `pressed` is left alone, so a tap that begins and ends within one frame shows both flags.
    pointer.released = true;
}

void Input::InjectWheel(float delta)
{
    m_wheel += delta;
}

void Input::InjectKey(Key key, bool down)
{
    const bool wasDown = KeyDown(key);
    // A second down for a held key adds nothing; repeats come in through InjectKeyRepeat.
    if (down && !wasDown)
    {
        m_down.push_back(key);
        m_pressed.push_back(key);
    }
    else if (!down)
    {
        std::erase(m_down, key);
    }
}

void Input::InjectKeyRepeat(Key key)
{
    if (KeyDown(key))
    {
        m_pressed.push_back(key);
    }
}

void Input::InjectText(const std::string& utf8)
{
    m_text += utf8;
}

const Pointer& Input::Primary() const
{
    // Static, because a reference to it is returned.
    static const Pointer NONE;
    if (m_pointers.empty())
    {
        return NONE;
    }
    const Pointer* best = &m_pointers.front();
    for (const Pointer& pointer : m_pointers)
    {
        // The list is in order of first appearance, so the lowest id is searched for: the mouse,
        // 0, wins even when a touch came first.
        if (pointer.id < best->id)
        {
            best = &pointer;
        }
    }
    return *best;
}

const Pointer* Input::Find(int id) const
{
    for (const Pointer& pointer : m_pointers)
    {
        if (pointer.id == id)
        {
            return &pointer;
        }
    }
    return nullptr;
}

bool Input::KeyDown(Key key) const
{
    return std::find(m_down.begin(), m_down.end(), key) != m_down.end();
}

bool Input::KeyPressed(Key key) const
{
    return std::find(m_pressed.begin(), m_pressed.end(), key) != m_pressed.end();
}

} // namespace Engine
