// Safe file writing; see safe_write.h.
#include "model/safe_write.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int MAX_LINK_HOPS = 40;
constexpr int MAX_NAME_TRIES = 100;
// In place, the whole of a profile goes out in one write.
constexpr size_t IN_PLACE_BUFFER_SIZE = 1 << 16;

char sWriteError[WRITE_ERROR_SIZE];

std::nullptr_t Refuse(const SafeWrite* out, const char* reason) {
    std::snprintf(sWriteError, sizeof sWriteError, "cannot write %s: %s", out->path, reason);
    return nullptr;
}

std::nullptr_t RefuseWithError(const SafeWrite* out, int error) {
    return Refuse(out, std::strerror(error != 0 ? error : EIO));
}

// Write permission is judged by the permission bits, not by asking the system: for
// root the system says yes to every file, so a file or folder whose write bits are
// all clear counts as one the user may not write, for root as for anyone else.
bool WriteBitsClear(fs::perms perms) {
    return (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

// The file a write reaches: the path with every link of its last part followed (a
// link to a missing file reaches that file, which the write creates).
int FollowLinks(const char* path, fs::path* target) {
    fs::path at = path;
    for (int hop = 0; hop < MAX_LINK_HOPS; hop++) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) {
            *target = at;
            return 1;
        }
        fs::path link = fs::read_symlink(at, error);
        if (error) return 0;
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return 0;
}

// An existing target must be a regular file that the user may write: 1 when it is.
int MayRewrite(const SafeWrite* out, const fs::file_status& status) {
    const char* reason = nullptr;
    if (fs::is_directory(status))
        reason = "it is a folder";
    else if (!fs::is_regular_file(status))
        reason = "it is not a regular file";
    else if (WriteBitsClear(status.permissions()))
        reason = "it is read-only";
    if (reason) {
        Refuse(out, reason);
        return 0;
    }
    // Opened for writing without truncating: the system's own answer for everyone else.
    std::FILE* probe = std::fopen(out->target, "r+b");
    if (!probe) {
        RefuseWithError(out, errno);
        return 0;
    }
    std::fclose(probe);
    return 1;
}

// Creates the temporary file beside the target under a name no one else has.
std::FILE* CreateTemporary(SafeWrite* out) {
    static std::random_device random;
    for (int tries = 0; tries < MAX_NAME_TRIES; tries++) {
        unsigned long long name = (static_cast<unsigned long long>(random()) << 32) ^ random();
        std::snprintf(out->temporary, sizeof out->temporary, "%s.%016llx.tmp", out->target, name);
        std::FILE* file = std::fopen(out->temporary, "wbx");
        if (file || errno != EEXIST) return file;
    }
    return nullptr;
}

// The temporary file, with the target's permission bits; nullptr with the error
// number when it cannot be made.
std::FILE* BeginReplace(SafeWrite* out, bool targetExists, fs::perms perms, int* cause) {
    std::FILE* file = CreateTemporary(out);
    if (!file) {
        *cause = errno;
        return nullptr;
    }
    std::error_code error;
    if (targetExists) fs::permissions(out->temporary, perms, fs::perm_options::replace, error);
    if (error) {
        std::fclose(file);
        std::remove(out->temporary);
        *cause = error.value();
        return nullptr;
    }
    out->mode = SAFE_WRITE_REPLACE;
    return file;
}

int ReadWholeFile(const char* path, std::string* content) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    content->clear();
    char chunk[8192];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) content->append(chunk, got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok ? 1 : 0;
}

// The folder takes no new file: the target itself is rewritten from its start, and
// cut to the new length at the end.
std::FILE* BeginInPlace(SafeWrite* out) {
    if (!ReadWholeFile(out->target, &out->oldContent)) return RefuseWithError(out, errno);
    std::FILE* file = std::fopen(out->target, "r+b");
    if (!file) return RefuseWithError(out, errno);
    out->buffer.resize(IN_PLACE_BUFFER_SIZE);
    std::setvbuf(file, out->buffer.data(), _IOFBF, out->buffer.size());
    out->mode = SAFE_WRITE_IN_PLACE;
    return file;
}

bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

std::FILE* OpenForWriting(SafeWrite* out) {
    std::error_code error;
    fs::file_status status = fs::status(out->target, error);
    bool exists = fs::exists(status);
    if (exists && !MayRewrite(out, status)) return nullptr;
    fs::path folder = fs::path(out->target).parent_path();
    fs::file_status folderStatus = fs::status(folder.empty() ? fs::path(".") : folder, error);
    if (fs::is_directory(folderStatus) && WriteBitsClear(folderStatus.permissions())) {
        if (!exists) return Refuse(out, "its folder is read-only");
        return BeginInPlace(out);
    }
    int cause = 0;
    if (std::FILE* file = BeginReplace(out, exists, status.permissions(), &cause)) return file;
    if (exists && FolderRefusesNewFiles(cause)) return BeginInPlace(out);
    return RefuseWithError(out, cause);
}

// Flushes and closes the stream; 0 with the error number when any byte failed.
int CloseWritten(std::FILE* file, int* error) {
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    if (!ok) *error = errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        *error = errno;
    }
    return ok ? 1 : 0;
}

int PutBackOldContent(const SafeWrite* out) {
    std::FILE* file = std::fopen(out->target, "r+b");
    if (!file) return 0;
    size_t size = out->oldContent.size();
    bool ok = std::fwrite(out->oldContent.data(), 1, size, file) == size;
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    fs::resize_file(out->target, size, error);
    return ok && !error ? 1 : 0;
}

int CommitInPlace(SafeWrite* out) {
    long length = std::ftell(out->file);
    int error = 0;
    bool ok = CloseWritten(out->file, &error) == 1 && length >= 0;
    if (ok) {
        std::error_code cut;
        fs::resize_file(out->target, static_cast<uintmax_t>(length), cut);
        if (cut) error = cut.value();
        ok = !cut;
    }
    if (ok) return 1;
    if (PutBackOldContent(out)) {
        RefuseWithError(out, error);
    } else {
        char reason[160];
        std::snprintf(reason, sizeof reason, "%s (its old content could not be put back)",
                      std::strerror(error != 0 ? error : EIO));
        Refuse(out, reason);
    }
    return 0;
}

int CommitReplace(SafeWrite* out) {
    int error = 0;
    if (CloseWritten(out->file, &error) && std::rename(out->temporary, out->target) == 0) return 1;
    if (error == 0) error = errno;
    std::remove(out->temporary);
    RefuseWithError(out, error);
    return 0;
}

}  // namespace

std::FILE* BeginSafeWrite(SafeWrite* out, const char* path) {
    sWriteError[0] = '\0';
    out->file = nullptr;
    out->mode = SAFE_WRITE_NONE;
    size_t length = std::strlen(path);
    std::snprintf(out->path, sizeof out->path, "%s", path);
    if (length == 0) return RefuseWithError(out, ENOENT);
    if (length >= sizeof out->path) return RefuseWithError(out, ENAMETOOLONG);
    fs::path target;
    if (!FollowLinks(path, &target)) return RefuseWithError(out, ELOOP);
    if (target.native().size() >= sizeof out->target) return RefuseWithError(out, ENAMETOOLONG);
    std::snprintf(out->target, sizeof out->target, "%s", target.c_str());
    out->file = OpenForWriting(out);
    errno = 0;
    return out->file;
}

int CommitSafeWrite(SafeWrite* out) {
    if (!out->file) return 0;  // BeginSafeWrite gave the reason
    int done = out->mode == SAFE_WRITE_IN_PLACE ? CommitInPlace(out) : CommitReplace(out);
    out->file = nullptr;
    out->mode = SAFE_WRITE_NONE;
    out->oldContent.clear();
    if (done) sWriteError[0] = '\0';
    return done;
}

const char* LastWriteError() {
    return sWriteError;
}
