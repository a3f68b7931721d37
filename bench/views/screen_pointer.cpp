// The pointer of an X server and its screen; see screen_pointer.h.
#include "screen_pointer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

// ready_ stays false when the server cannot be opened or lacks XTest, and every other method then
// does nothing or returns empty.
ScreenPointer::ScreenPointer(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) return;
    int event = 0, error = 0, major = 0, minor = 0;
    ready_ = XTestQueryExtension(display_, &event, &error, &major, &minor) != 0;
}

// Only a display that opened is closed; copying is deleted, so one object owns it.
ScreenPointer::~ScreenPointer() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

void ScreenPointer::MoveTo(int x, int y) {
    if (!ready_) return;
    // Coordinates are absolute on the default screen; XFlush sends the event at once instead of
    // leaving it in Xlib's output buffer.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XFlush(display_);
}

void ScreenPointer::PressLeft() {
    if (!ready_) return;
    // Button 1 is the left button; True presses it, and False in ReleaseLeft lets it go.
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XFlush(display_);
}

void ScreenPointer::ReleaseLeft() {
    if (!ready_) return;
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}

std::vector<uint32_t> ScreenPointer::Column(int x, int top, int height) {
    std::vector<uint32_t> pixels;
    if (!ready_) return pixels;
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, top, 1, static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    // The image is one pixel wide, so its row y is screen row top + y.
    for (int y = 0; y < height; ++y) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, 0, y)));
    XDestroyImage(image);
    return pixels;
}

// The column is read again every 100 microseconds: the reads cost the X server and
// this process, not the program that paints.
bool ScreenPointer::WaitForChange(int x, int top, const std::vector<uint32_t>& before, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // When not ready, Column returns empty, so a non-empty before counts as changed at once.
    const int height = static_cast<int>(before.size());
    while (std::chrono::steady_clock::now() < end) {
        if (Column(x, top, height) != before) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}
