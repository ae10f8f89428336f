#pragma once
/// Runs the frame-stepped routines of one owner (a component).
///
/// The first step of a routine runs inside Start. After that the frame loop
/// calls Step twice a frame: after the update step for next-frame, time and
/// condition waits, and after drawing for end-of-frame waits. A routine that
/// names a wait during a pass is not stepped again in the same pass. Stopping a
/// routine (or destroying the runner with its owner) drops its coroutine frame,
/// so no later step or callback of it runs; a nested routine dies with its parent.

#include <memory>
#include <vector>

#include "Engine/Frame/FrameClock.h"
#include "Engine/Frame/Routine.h"

namespace Engine
{

struct RoutineRecord
{
    Routine routine;
    bool finished = false;
    /// Inside its own step: a stop from there (its owner made inactive by the routine itself) only marks it, and
    /// the frame goes once the step has returned.
    bool stepping = false;
    /// Frame whose pass may run the next step (next-frame and end-of-frame waits).
    int64_t readyFrame = 0;
    double resumeAt = 0.0;
    std::shared_ptr<RoutineRecord> child;
    std::weak_ptr<RoutineRecord> parent;
};

class RoutineRunner
{
public:
    explicit RoutineRunner(const FrameClock& clock) : m_clock(clock) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll();

    /// One pass: `endOfFrame` selects the end-of-frame waits, otherwise every other kind.
    void Step(bool endOfFrame);
    bool IsEmpty() const { return m_records.empty(); }
    size_t Count() const { return m_records.size(); }

private:
    void Advance(const std::shared_ptr<RoutineRecord>& record);
    /// A nested routine that ended resumes its parent in the same pass.
    void ResumeParent(const std::shared_ptr<RoutineRecord>& child);
    bool IsDue(const RoutineRecord& record, bool endOfFrame) const;
    static void Finish(RoutineRecord& record);

    const FrameClock& m_clock;
    std::vector<std::shared_ptr<RoutineRecord>> m_records;
};

} // namespace Engine
