// Termination signals noted instead of obeyed: SIGINT (Ctrl+C), SIGTERM and SIGHUP.
//
// Contract:
// - NoteTerminationSignals() replaces the action of the three signals with a handler
//   that does nothing but write the signal's number into a pipe of the process; from
//   then on they no longer end the process, on whatever thread they arrive. A signal
//   that the process was started with ignored (nohup, a background job) stays
//   ignored. It gives the pipe's read end (non-blocking, closed on exec), which is
//   readable while a noted signal waits to be taken; -1 when the pipe could not be
//   made, and the signals then keep their action. Later calls give the same
//   descriptor.
// - TakeTerminationSignals() takes every note waiting, without blocking, and gives
//   the number of the last signal noted, or 0 when none was waiting.
#pragma once

namespace plat {

int NoteTerminationSignals();
int TakeTerminationSignals();

}  // namespace plat
