#pragma once
// Clang's thread-safety annotations: which mutex guards a member, which a function needs held or
// takes. The build with -DSARVENDEL_THREAD_SAFETY=ON (scripts/thread-safety.sh) checks them and
// fails on a warning; other compilers see nothing.

#if defined(__clang__)
#define SARVENDEL_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define SARVENDEL_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) SARVENDEL_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY SARVENDEL_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) SARVENDEL_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) SARVENDEL_THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) SARVENDEL_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) SARVENDEL_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) SARVENDEL_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define ACQUIRE_SHARED(...) SARVENDEL_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define RELEASE_SHARED(...) SARVENDEL_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
#define REQUIRES_SHARED(...) SARVENDEL_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) SARVENDEL_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) SARVENDEL_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define RETURN_CAPABILITY(x) SARVENDEL_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS SARVENDEL_THREAD_ANNOTATION(no_thread_safety_analysis)
