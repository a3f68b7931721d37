// System services the program needs: pauses, a millisecond clock and folders.
//
// Sleep(ms) blocks the calling thread for that many milliseconds and processes no
// window messages meanwhile; Sleep(0) only yields the processor. A watcher set with
// SetSleepWatcher is told the length of every pause before it is taken (tests read
// the program's fixed pauses so, without timing them); nullptr removes it.
// timeGetTime() is a steady millisecond clock that wraps around at 2^32; compare two
// readings by their unsigned difference.
// CreateFolder(path) creates one folder; an existing folder or a failure is silent.
// AdviseLargePages(start, bytes) asks the system to back a large buffer that is
// filled at once with large pages, so its first touch takes a few faults instead of
// one per 4 KB page; where the system does not offer them nothing changes.
// PrefaultStartupMemory() makes the memory a start-up's first large blocks take (a
// window's backing store, a page's surface) resident in one call, in large pages
// where the system offers them, before they are asked for: a first touch costs a
// fault per 4 KB page, and on a virtual machine an exit to the host. Called once,
// before the window system starts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

void Sleep(uint32_t milliseconds);
void SetSleepWatcher(void (*watcher)(uint32_t milliseconds));
uint32_t timeGetTime();
void CreateFolder(const char* path);
void AdviseLargePages(void* start, size_t bytes);
void PrefaultStartupMemory();

// What PrefaultStartupMemory makes resident: the main window's backing store, the
// shown page's surface and the widgets of all pages take about this much.
constexpr size_t kStartupMemory = size_t{8} << 20;

// The separator between folders in a path on this platform.
constexpr char PATH_SEPARATOR = '/';

}  // namespace plat
