// The probes: the parts of the benchmarks that run in a process of their own, each
// started afresh by the benchmark on the window system it names.
//
// - "--probe-plain-window": a plain Qt Widgets program (no window layer) that shows
//   an empty window of the main window's client size and ends once it is painted.
// - "--probe-main-window": the program's start-up (the window layer, the classes,
//   CreateMainWindow with its port scan) up to the first paint of the main window;
//   its exit code is the number of COM ports the scan found.
// - "--probe-connected SECONDS [PAGE]": the connected program, page 2 shown and
//   Trace on (or the page given, as it is), run by its own loop for that many
//   seconds; it reports "start" when the measurement begins and, at its end,
//   "cpu=<all threads, s> thread=<main thread, s> wall=<s> connected=<1 when the
//   link was connected at every message>".
#pragma once

// Runs the probe the arguments name and ends the process; returns when they name none.
void RunProbeIfAsked(int argc, char** argv);
