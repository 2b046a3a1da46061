#pragma once
// Checks for engine misuse: dereferencing an empty or stale handle, entering
// the frame from inside a frame, changing the physics world while it steps.
// They are on in debug builds and wherever SPIN_ENGINE_CHECKS is defined (the
// sanitized build), and cost nothing elsewhere. A failed check prints what was
// misused and where, then aborts: misuse is a bug in the calling code, not a
// condition to recover from.
namespace spin {
[[noreturn]] void engineMisuse(const char* what, const char* file, int line);
} // namespace spin

#if !defined(NDEBUG) || defined(SPIN_ENGINE_CHECKS)
#define SPIN_CHECKS_ON 1
#define SPIN_ASSERT(condition, what) ((condition) ? void(0) : ::spin::engineMisuse(what, __FILE__, __LINE__))
#else
#define SPIN_CHECKS_ON 0
#define SPIN_ASSERT(condition, what) ((void)0)
#endif
