// The two status lines; see status_lines.h.
#include "window_state/status_lines.h"

#include <cstring>

void (*gStatusLineSink)(StatusLine line, const char* text);

namespace {
char sStatusText[2][STATUS_TEXT_SIZE];
}

void SetStatusLine(StatusLine line, const char* text) {
    // A bounded copy, not a formatted print: the live panel sets its line at every tick.
    const size_t length = strnlen(text, STATUS_TEXT_SIZE - 1);
    std::memmove(sStatusText[line], text, length);
    sStatusText[line][length] = '\0';
    if (gStatusLineSink) gStatusLineSink(line, sStatusText[line]);
}

const char* GetStatusLine(StatusLine line) {
    return sStatusText[line];
}
