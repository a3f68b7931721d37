// The program's log viewer in a real window, driven by the real pointer: the driver
// (log_viewer_driver, next to the running benchmark) started on an X server with a
// log and all sixteen channels shown, the left button pressed on its plots and the
// pointer moved with XTest; each move returns once the screen shows it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "screen_pointer.h"

class DrivenViewer {
public:
    DrivenViewer() = default;
    ~DrivenViewer();
    DrivenViewer(const DrivenViewer&) = delete;
    DrivenViewer& operator=(const DrivenViewer&) = delete;

    // Starts the driver on the display with the log; false, with the reason, when it
    // or the display cannot be had.
    bool Start(const std::string& display, const std::string& log, std::string* why);
    // Presses the left button at column x of the viewer (its window's coordinates)
    // and waits until the screen shows the one-column band there.
    bool PressAt(int x);
    // Moves the pointer, the button held, to column x and waits until the screen
    // shows the band's end there; false when it does not within the deadline.
    bool DragTo(int x);
    // The CPU time every thread of the driver has used so far, in seconds.
    double CpuSeconds() const;
    pid_t Pid() const { return pid_; }

private:
    bool ShowsPlots();
    bool MoveAndWait(int x, int watched);

    pid_t pid_ = -1;
    int report_ = -1;
    std::unique_ptr<ScreenPointer> pointer_;
    int left_ = 0, top_ = 0;  // the viewer's client origin on the screen
    int cursor_ = 0;          // the column the band ends at now
    bool pressed_ = false;
};
