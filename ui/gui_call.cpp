/*
 * Passes the two ordering marks of CallOnThreadOf to ThreadSanitizer, whose runtime pairs a
 * release with a later acquire on the same address; in other builds both functions do nothing.
 */
#include "ui/gui_call.h"

#if defined(__SANITIZE_THREAD__)
#define VELMORA_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_TSAN 1
#endif
#endif

#ifdef VELMORA_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace velmora {

void MarkHandOver([[maybe_unused]] const void* token)
{
#ifdef VELMORA_TSAN
    __tsan_release(const_cast<void*>(token));
#endif
}

void MarkTakeOver([[maybe_unused]] const void* token)
{
#ifdef VELMORA_TSAN
    __tsan_acquire(const_cast<void*>(token));
#endif
}

}  // namespace velmora
