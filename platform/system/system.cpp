// System services on POSIX; see system.h.
#include "platform/system/system.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace plat {

namespace {

std::atomic<void (*)(uint32_t)> sSleepWatcher{nullptr};

}  // namespace

void SetSleepWatcher(void (*watcher)(uint32_t milliseconds)) {
    sSleepWatcher = watcher;
}

void Sleep(uint32_t milliseconds) {
    if (void (*watcher)(uint32_t) = sSleepWatcher.load()) watcher(milliseconds);
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

uint32_t timeGetTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void CreateFolder(const char* path) {
    mkdir(path, 0777);
}

}  // namespace plat

namespace {

// The whole pages that lie inside the buffer, given the advice.
void AdvisePages(void* start, size_t bytes, int advice) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t first = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, advice);
}

}  // namespace

void plat::AdviseLargePages(void* start, size_t bytes) {
    AdvisePages(start, bytes, MADV_HUGEPAGE);
}

void plat::PrefaultStartupMemory() {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    // Blocks below 16 MB come from the heap, and freed memory stays there up to 32 MB:
    // the thresholds glibc moves to by itself once it has freed a block of that size.
    // The populated block, freed, is then what the first large blocks are cut from.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    // The block's aligned 2 MB stretches in large pages where the system offers them:
    // a few pages to clear instead of 2048 small ones. (A block aligned to them would
    // leave its alignment gap, where the next blocks are cut first, unpopulated.)
    void* block = std::malloc(kStartupMemory);
    if (block == nullptr) return;
    AdviseLargePages(block, kStartupMemory);
    // A kernel without the advice refuses it; the pages are then touched one by one.
    AdvisePages(block, kStartupMemory, MADV_POPULATE_WRITE);
    std::free(block);
#endif
}
