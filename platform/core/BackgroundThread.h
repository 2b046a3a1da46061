#pragma once
// Threads that do background work for the frame loop (the saves' disk syncer,
// the games service's worker, the pool that makes art and sound). The saves
// writer is not one of them: a frame's saves must reach the file within a
// tenth of a second after it ends, however loaded the machine.

namespace spin {

// Marks the calling thread as background work. On Linux it becomes a batch
// thread (SCHED_BATCH, same nice level): the kernel never lets a batch thread
// that is woken preempt the thread running on its CPU, so the frame's thread,
// which wakes the saves writer and the games worker in the middle of frames,
// keeps its CPU and the woken thread runs on an idle one or after it. As
// ordinary threads they took the frame's CPU at once (the 30-150 µs frames of
// the level benchmarks). Does nothing where the policy is not known.
void markBackgroundThread();

} // namespace spin
