// The two status lines; see status_lines.h.
#include "app/services/status_lines.h"

#include <cstdio>

void (*gStatusLineSink)(StatusLine line, const char* text);

namespace {
char sStatusText[2][STATUS_TEXT_SIZE];
}

void SetStatusLine(StatusLine line, const char* text) {
    // The "%s" format copies the text, cut to STATUS_TEXT_SIZE - 1 characters, so the sink and
    // GetStatusLine both see this stored copy, not the caller's buffer.
    std::snprintf(sStatusText[line], STATUS_TEXT_SIZE, "%s", text);
    if (gStatusLineSink) gStatusLineSink(line, sStatusText[line]);
}

const char* GetStatusLine(StatusLine line) {
    return sStatusText[line];
}
