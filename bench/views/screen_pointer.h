// The real pointer of an X server, driven as a person drives it, and the screen read
// back: XTest presses, moves and releases the left button, and a column of the root
// window's pixels is read to see when a move has reached the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

class ScreenPointer {
public:
    explicit ScreenPointer(const std::string& display);
    ~ScreenPointer();
    ScreenPointer(const ScreenPointer&) = delete;
    ScreenPointer& operator=(const ScreenPointer&) = delete;

    // Whether the server was reached and has the XTest extension.
    bool Ready() const { return ready_; }
    // Each is sent at once.
    void MoveTo(int x, int y);
    void PressLeft();
    void ReleaseLeft();
    // The pixels of screen column x, rows top..top+height-1; empty when they cannot
    // be read.
    std::vector<uint32_t> Column(int x, int top, int height);
    // Waits until the column differs from what it held; false after the timeout.
    bool WaitForChange(int x, int top, const std::vector<uint32_t>& before, int timeoutMs);

private:
    _XDisplay* display_ = nullptr;
    bool ready_ = false;
};
