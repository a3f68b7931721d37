// What the link showed and how long it paused, in order: "C:text" and "A:text" for
// each text written to the connection and the activity line, "pause N" for each
// Sleep of N ms, and what a test notes itself. The pauses are read, not timed, so
// they hold on a loaded machine.
#pragma once

#include <string>
#include <vector>

#include "window_state/status_lines.h"
#include "platform/system/system.h"

class LinkEvents {
public:
    LinkEvents() {
        sEvents = &events_;
        gStatusLineSink = Line;
        plat::SetSleepWatcher(Pause);
    }
    ~LinkEvents() {
        plat::SetSleepWatcher(nullptr);
        gStatusLineSink = nullptr;
        sEvents = nullptr;
    }
    LinkEvents(const LinkEvents&) = delete;
    LinkEvents& operator=(const LinkEvents&) = delete;

    // Notes an event of the test's own (a window hook called) in its place.
    static void Note(const std::string& event) {
        if (sEvents) sEvents->push_back(event);
    }

    const std::vector<std::string>& All() const { return events_; }
    void Clear() { events_.clear(); }
    bool Saw(const std::string& event) const { return Count(event) > 0; }
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events_) n += e == event;
        return n;
    }
    // Events that begin with the prefix.
    int CountStarting(const std::string& prefix) const {
        int n = 0;
        for (const std::string& e : events_) n += e.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    // The pauses alone, in order.
    std::vector<std::string> Pauses() const {
        std::vector<std::string> pauses;
        for (const std::string& e : events_)
            if (e.compare(0, 6, "pause ") == 0) pauses.push_back(e);
        return pauses;
    }

private:
    static void Line(StatusLine line, const char* text) {
        if (sEvents) sEvents->push_back((line == STATUS_CONNECTION_LINE ? "C:" : "A:") + std::string(text));
    }
    static void Pause(uint32_t ms) {
        if (sEvents) sEvents->push_back("pause " + std::to_string(ms));
    }

    inline static std::vector<std::string>* sEvents = nullptr;
    std::vector<std::string> events_;
};
