/*
 * Steps coroutines and decides, from the wait each one names, when its next step may run. Start
 * and Step both lead to Advance, which keeps stepping a routine until it names a wait that is not
 * met yet, and notes in the record when to look again. Step asks IsDue about each record and, once
 * a nested routine has ended, climbs to its parents. Finished records are swept from the list at
 * the end of a pass.
 */
#include "Engine/Frame/RoutineRunner.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"

namespace Engine
{

RoutineRunner::~RoutineRunner()
{
    StopAll();
}

RoutineHandle RoutineRunner::Start(Routine routine)
{
    auto record = std::make_shared<RoutineRecord>();
    record->routine = std::move(routine);
    m_records.push_back(record);
    Advance(record);
    return RoutineHandle(record);
}

void RoutineRunner::Stop(const RoutineHandle& handle)
{
    if (handle.Record() != nullptr)
    {
        Finish(*handle.Record());
    }
}

void RoutineRunner::StopAll()
{
    // Finishing destroys coroutine frames, whose captures may start or stop
    // routines of this runner; work on a snapshot.
    auto records = std::move(m_records);
    m_records.clear();
    for (const auto& record : records)
    {
        Finish(*record);
    }
}

void RoutineRunner::Finish(RoutineRecord& record)
{
    if (record.finished)
    {
        return;
    }
    // Set first, so that a stop made while frames are being destroyed returns at the check above.
    record.finished = true;
    if (record.child != nullptr)
    {
        Finish(*record.child);
        record.child.reset();
    }
    // A coroutine must not be destroyed while it is running; for a record inside its own step,
    // Advance drops the frame afterwards.
    if (!record.stepping)
    {
        Routine dropped = std::move(record.routine);
    }
}

void RoutineRunner::Advance(const std::shared_ptr<RoutineRecord>& record)
{
    while (!record->finished)
    {
        bool more = false;
        record->stepping = true;
        try
        {
            more = record->routine.Step();
        }
        catch (...)
        {
            Core::Debug::LogException(std::current_exception());
            more = false;
        }
        record->stepping = false;
        if (record->finished)
        {
            // Stopped by its own step; the frame has suspended and can go now.
            Routine dropped = std::move(record->routine);
            return;
        }
        if (!more)
        {
            Finish(*record);
            return;
        }
        const Wait& wait = record->routine.Current();
        const bool inEndOfFrame = m_clock.phase == FramePhase::EndOfFrame;
        if (const auto* nested = std::get_if<Waits::Nested>(&wait))
        {
            auto child = std::make_shared<RoutineRecord>();
            child->routine = std::move(*nested->routine);
            child->parent = record;
            record->child = child;
            m_records.push_back(child);
            Advance(child);
            if (child->finished)
            {
                // The nested routine ended in its first step, so the parent goes on at once; if
                // that step stopped the parent as well, the loop condition ends the walk.
                record->child.reset();
                continue;
            }
            return;
        }
        if (const auto* handle = std::get_if<Waits::Handle>(&wait))
        {
            if (!handle->handle.IsRunning())
            {
                continue;
            }
            return;
        }
        if (std::holds_alternative<Waits::EndOfFrame>(wait))
        {
            // Named during the end-of-frame phase of frame 7, the wait is due at the end of frame
            // 8; named earlier in frame 7, at the end of that same frame.
            record->readyFrame = inEndOfFrame ? m_clock.frameCount + 1 : m_clock.frameCount;
            return;
        }
        if (const auto* seconds = std::get_if<Waits::Seconds>(&wait))
        {
            // With 0.5 seconds named at time 12.0 the deadline is 12.5 on the chosen clock, and
            // the step runs in the first later pass that finds the clock there or beyond.
            record->resumeAt = (seconds->realtime ? m_clock.realTime : m_clock.time) + seconds->seconds;
        }
        // Every other wait is tested from the next frame's pass on.
        record->readyFrame = m_clock.frameCount + 1;
        return;
    }
}

// Climbs from an ended child for as long as each parent ends too. A parent that is gone, stopped
// or no longer waiting for this child ends the climb.
void RoutineRunner::ResumeParent(const std::shared_ptr<RoutineRecord>& child)
{
    std::shared_ptr<RoutineRecord> current = child;
    while (current->finished)
    {
        std::shared_ptr<RoutineRecord> parent = current->parent.lock();
        if (parent == nullptr || parent->finished || parent->child != current)
        {
            return;
        }
        parent->child.reset();
        Advance(parent);
        current = parent;
    }
}

bool RoutineRunner::IsDue(const RoutineRecord& record, bool endOfFrame) const
{
    if (record.finished || record.readyFrame > m_clock.frameCount)
    {
        return false;
    }
    const Wait& wait = record.routine.Current();
    if (std::holds_alternative<Waits::EndOfFrame>(wait))
    {
        return endOfFrame;
    }
    if (endOfFrame)
    {
        return false;
    }
    // A parent with a live child is not polled; ResumeParent advances it when the child ends.
    if (record.child != nullptr)
    {
        return false;
    }
    return std::visit(
        [&](const auto& w) -> bool
        {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, Waits::Seconds>)
            {
                return (w.realtime ? m_clock.realTime : m_clock.time) >= record.resumeAt;
            }
            else if constexpr (std::is_same_v<W, Waits::Handle>)
            {
                return !w.handle.IsRunning();
            }
            else if constexpr (std::is_same_v<W, Waits::Until>)
            {
                // An empty function counts as met, since calling it would throw.
                return !w.done || w.done();
            }
            else
            {
                return true;
            }
        },
        wait);
}

void RoutineRunner::Step(bool endOfFrame)
{
    // Routines started by a step are appended and wait for a later frame, so an
    // index walk over the growing list is safe.
    for (size_t i = 0; i < m_records.size(); ++i)
    {
        // Holds its own pointer, because a step that starts a routine can reallocate the list.
        std::shared_ptr<RoutineRecord> record = m_records[i];
        if (IsDue(*record, endOfFrame))
        {
            Advance(record);
            ResumeParent(record);
        }
    }
    std::erase_if(m_records, [](const auto& record) { return record->finished; });
}

} // namespace Engine
