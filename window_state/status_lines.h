// The two status lines under the live-value panel: the connection line and the
// activity line. The logic below the windows writes them here; the main window
// shows each text at once through the sink it installs. The last text of each line
// stays readable, for the tests.
#pragma once

enum StatusLine {
    STATUS_CONNECTION_LINE,  // gConnectionLine, the upper line
    STATUS_ACTIVITY_LINE,    // gActivityLine, the lower line
};

constexpr int STATUS_TEXT_SIZE = 128;

// Sets one line's text (cut to STATUS_TEXT_SIZE - 1 characters) and shows it.
void SetStatusLine(StatusLine line, const char* text);

// The line's last text ("" at start).
const char* GetStatusLine(StatusLine line);

// Installed by the main window: paints the text on the line's field at once.
extern void (*gStatusLineSink)(StatusLine line, const char* text);
