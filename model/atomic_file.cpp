// Whole-or-nothing file writing; see atomic_file.h.
#include "model/atomic_file.h"

#include <cstring>

std::FILE* BeginAtomicWrite(AtomicFile* out, const char* path) {
    // The handle is cleared first, so a CommitAtomicWrite after a refused path or a failed open
    // returns 0 and touches no file.
    out->file = nullptr;
    size_t length = std::strlen(path);
    // The target needs length + 1 bytes, so a 4096-character path is refused. The temporary is
    // eight bytes longer, so it always has room for ".tmp" and the terminator.
    if (length == 0 || length >= sizeof out->target) return nullptr;
    std::memcpy(out->target, path, length + 1);
    std::snprintf(out->temporary, sizeof out->temporary, "%s.tmp", path);
    out->file = std::fopen(out->temporary, "wb");
    return out->file;
}

int CommitAtomicWrite(AtomicFile* out) {
    if (!out->file) return 0;
    bool written = std::fflush(out->file) == 0 && !std::ferror(out->file);
    // The file is closed even when the flush failed, so the handle is released either way. A
    // failure at any step keeps the rename from running.
    written = std::fclose(out->file) == 0 && written;
    out->file = nullptr;
    if (written && std::rename(out->temporary, out->target) == 0) return 1;
    std::remove(out->temporary);
    return 0;
}
