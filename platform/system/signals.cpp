// Termination signals on POSIX: a self-pipe written by the handler; see signals.h.
#include "platform/system/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace plat {

namespace {

int gPipe[2] = {-1, -1};

// Only async-signal-safe calls here: one write of one byte, errno kept.
void NoteSignal(int signal) {
    int saved = errno;
    unsigned char number = static_cast<unsigned char>(signal);
    ssize_t ignored = write(gPipe[1], &number, 1);
    (void)ignored;  // a full pipe already holds a note
    errno = saved;
}

bool MakePipe() {
    if (pipe(gPipe) != 0) return false;
    for (int end : gPipe) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

}  // namespace

int NoteTerminationSignals() {
    if (gPipe[0] >= 0) return gPipe[0];
    if (!MakePipe()) return -1;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction inherited {};
        sigaction(signal, nullptr, &inherited);
        // Ignored from the start (nohup, a background job): it stays ignored.
        if (inherited.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
    return gPipe[0];
}

int TakeTerminationSignals() {
    if (gPipe[0] < 0) return 0;
    int last = 0;
    unsigned char notes[64];
    ssize_t got;
    while ((got = read(gPipe[0], notes, sizeof notes)) > 0) last = notes[got - 1];
    return last;
}

}  // namespace plat
