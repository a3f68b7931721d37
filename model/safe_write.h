// The one way the program writes a file (profiles, logs): a failure never costs the
// old content and always leaves a reason.
//
// - The text goes into a temporary file of its own beside the target, created
//   exclusively under a random name, so no two writers ever share one and no file of
//   the user's is touched; it replaces the target only once every byte was written.
// - A symbolic link is written through: its target gets the new content, the link
//   stays. The target's permission bits are kept.
// - A folder, a device or a FIFO in the target's place, and a file the user may not
//   write, are refused, not replaced.
// - Where the folder takes no new file but the target may be written, the target is
//   rewritten in place: its old content is kept in memory and put back when the
//   write fails.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

constexpr int SAFE_PATH_SIZE = 4096;
// "cannot write PATH: REASON", cut to fit.
constexpr int WRITE_ERROR_SIZE = SAFE_PATH_SIZE + 256;

enum SafeWriteMode { SAFE_WRITE_NONE, SAFE_WRITE_REPLACE, SAFE_WRITE_IN_PLACE };

struct SafeWrite {
    std::FILE* file = nullptr;
    SafeWriteMode mode = SAFE_WRITE_NONE;
    char path[SAFE_PATH_SIZE];            // as given: the name the reason gives
    char target[SAFE_PATH_SIZE];          // the file written: the path, its links followed
    char temporary[SAFE_PATH_SIZE + 32];  // SAFE_WRITE_REPLACE: the new content
    std::string oldContent;               // SAFE_WRITE_IN_PLACE: what is put back
    std::vector<char> buffer;             // SAFE_WRITE_IN_PLACE: the stream's buffer
};

// Opens the stream the writer writes the whole new content into, from its start.
// nullptr when the file cannot be written; LastWriteError then says why.
std::FILE* BeginSafeWrite(SafeWrite* out, const char* path);

// Finishes the write: 1 when the target holds the new content and no temporary file
// is left. On any failure the target keeps its old content, no temporary file is left,
// LastWriteError says why and 0 is returned.
int CommitSafeWrite(SafeWrite* out);

// Why the last write that failed failed: "cannot write workmap.cfg: it is read-only",
// "...: it is a folder", "...: Permission denied". "" after a write that succeeded.
const char* LastWriteError();
