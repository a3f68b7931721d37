// Saving a profile safely, whatever the folder holds: each case in a real temporary
// folder of its own, with what the write gives, the reason it leaves and what the
// folder holds afterwards (no temporary file ever stays behind).
#include "model/safe_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/calibration.h"
#include "model/profile.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char kOld[] = "KNOCKFUEL:1\r\n";

// The model that tests/fixtures/profile/written.crv holds, in short: its header words
// and a few cells; the rest of the file is the start-up model.
void StoreModelA() {
    ClearCalibration();
    StoreStartupValues();
    ReadProfile(TARNWICK_FIXTURES "/profile/written.crv");
}

std::string TextA() {
    return ReadWholeFile(TARNWICK_FIXTURES "/profile/written.crv");
}

// Model B: model A with every cell of the four maps at 1000, so that B differs from
// A all through the second half of the file.
void StoreModelB() {
    StoreModelA();
    for (int i = 0; i < MAP_CELLS; i++) gEMap[i] = gFMap[i] = gMethMap[i] = gBoostMap[i] = 1000;
}

std::string TextB() {
    std::string a = TextA();
    std::string text = a.substr(0, a.find("\r\n[MAP-2-MAF]\r\n"));
    for (const char* name : {"[MAP-2-MAF]", "[FUEL-CORRECTION]", "[METH-CORRECTION]", "[BOOST-DUTY]"}) {
        text += std::string("\r\n") + name + "\r\n";
        for (int row = 0; row < MAP_ROWS; row++) {
            for (int col = 0; col < MAP_COLS; col++) text += "1000  ";
            text += "\r\n";
        }
        text += "[end]\r\n\r\n";
    }
    return text;
}

void PutFile(const fs::path& file, const std::string& bytes, fs::perms mode) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    fs::permissions(file, mode);
}

// The names in the folder, sorted, one blank between them.
std::string NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

int SaveModelA(const std::string& path) {
    StoreModelA();
    return WriteProfile(path.c_str());
}

// The write with the process's file size limit at 4 KB: a profile is bigger, so its
// write fails part way, as on a full disk.
int SaveWithFileSizeLimit(const std::string& path) {
    StoreModelA();
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    limit.rlim_cur = 4096;
    signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead
    setrlimit(RLIMIT_FSIZE, &limit);
    int result = WriteProfile(path.c_str());
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_DFL);
    return result;
}

// Two processes write models A and B to one path, many times over, while this one
// reads the file again and again: every read, and the end result, is exactly A or B.
int SaveFromTwoRacingWriters(const std::string& path) {
    constexpr int kRounds = 300;
    std::string a = TextA(), b = TextB();
    pid_t writers[2];
    for (int w = 0; w < 2; w++) {
        writers[w] = fork();
        if (writers[w] == 0) {
            w == 0 ? StoreModelA() : StoreModelB();
            int failed = 0;
            for (int round = 0; round < kRounds; round++) failed += WriteProfile(path.c_str()) == 1 ? 0 : 1;
            _exit(failed == 0 ? 0 : 1);
        }
    }
    int reads = 0, spliced = 0, running = 2, failedWriters = 0;
    while (running > 0) {
        std::string seen = ReadWholeFile(path);
        reads++;
        if (seen != a && seen != b) spliced++;
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer > 0 && waitpid(writer, &status, WNOHANG) == writer) {
                writer = 0;
                running--;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failedWriters++;
            }
        }
    }
    EXPECT_EQ(spliced, 0) << "of " << reads << " reads";
    EXPECT_EQ(failedWriters, 0);
    return spliced == 0 && failedWriters == 0 ? 1 : 0;
}

enum Content { HOLDS_A, HOLDS_OLD, HOLDS_A_OR_B, HOLDS_NOTHING, IS_A_FOLDER };

struct SaveCase {
    const char* name;
    void (*prepare)(const fs::path& folder);
    int (*save)(const std::string& path);
    int result;
    const char* reason;  // after "cannot write PATH: "; "" after a success; nullptr: not checked
    const char* names;   // the folder's names afterwards
    const char* file;    // the file whose content and mode are checked
    Content content;
    int mode;               // its permission bits afterwards; -1: not checked
    bool linkKept = false;  // "workmap.cfg" is still a symbolic link
};

void PrepareNothing(const fs::path&) {}
void PrepareOld(const fs::path& f) {
    PutFile(f / "workmap.cfg", kOld, fs::perms(0640));
}
void PrepareOldInReadOnlyFolder(const fs::path& f) {
    PrepareOld(f);
    fs::permissions(f, fs::perms(0555));
}
void PrepareReadOnlyFolder(const fs::path& f) {
    fs::permissions(f, fs::perms(0555));
}
void PrepareReadOnlyFile(const fs::path& f) {
    PutFile(f / "workmap.cfg", kOld, fs::perms(0444));
}
void PrepareLink(const fs::path& f) {
    PutFile(f / "real.cfg", kOld, fs::perms(0604));
    fs::create_symlink("real.cfg", f / "workmap.cfg");
}
void PrepareLinkToMissingFile(const fs::path& f) {
    fs::create_directory(f / "sub");
    fs::create_symlink("sub/new.cfg", f / "workmap.cfg");
}
void PrepareFolder(const fs::path& f) {
    fs::create_directory(f / "workmap.cfg");
}
void PrepareFifo(const fs::path& f) {
    mkfifo((f / "workmap.cfg").c_str(), 0644);
}
void PrepareOldTemporaryName(const fs::path& f) {
    PrepareOld(f);
    PutFile(f / "workmap.cfg.tmp", "the user's own file\n", fs::perms(0600));
}
void PrepareA(const fs::path& f) {
    PutFile(f / "workmap.cfg", TextA(), fs::perms(0644));
}

const SaveCase kSaveCases[] = {
    {"new file", PrepareNothing, SaveModelA, 1, "", "workmap.cfg", "workmap.cfg", HOLDS_A, -1},
    {"old file replaced, its mode kept", PrepareOld, SaveModelA, 1, "", "workmap.cfg", "workmap.cfg", HOLDS_A, 0640},
    {"read-only folder: rewritten in place", PrepareOldInReadOnlyFolder, SaveModelA, 1, "", "workmap.cfg",
     "workmap.cfg", HOLDS_A, 0640},
    {"read-only folder, no file", PrepareReadOnlyFolder, SaveModelA, 0, "its folder is read-only", "", nullptr,
     HOLDS_NOTHING, -1},
    {"missing folder", PrepareNothing,
     [](const std::string& p) { return SaveModelA((fs::path(p).parent_path() / "no-such/workmap.cfg").string()); }, 0,
     "No such file or directory", "", nullptr, HOLDS_NOTHING, -1},
    {"read-only file", PrepareReadOnlyFile, SaveModelA, 0, "it is read-only", "workmap.cfg", "workmap.cfg", HOLDS_OLD,
     0444},
    {"symbolic link: written through", PrepareLink, SaveModelA, 1, "", "real.cfg workmap.cfg", "real.cfg", HOLDS_A,
     0604, true},
    {"link to a missing file: creates it", PrepareLinkToMissingFile, SaveModelA, 1, "", "sub workmap.cfg",
     "sub/new.cfg", HOLDS_A, -1, true},
    {"a folder in the file's place", PrepareFolder, SaveModelA, 0, "it is a folder", "workmap.cfg", "workmap.cfg",
     IS_A_FOLDER, -1},
    {"a FIFO in the file's place", PrepareFifo, SaveModelA, 0, "it is not a regular file", "workmap.cfg", nullptr,
     HOLDS_NOTHING, -1},
    {"the old fixed temporary name is the user's", PrepareOldTemporaryName, SaveModelA, 1, "",
     "workmap.cfg workmap.cfg.tmp", "workmap.cfg", HOLDS_A, 0640},
    {"failing write keeps the old file", PrepareOld, SaveWithFileSizeLimit, 0, "File too large", "workmap.cfg",
     "workmap.cfg", HOLDS_OLD, 0640},
    {"failing write in place puts the old content back", PrepareOldInReadOnlyFolder, SaveWithFileSizeLimit, 0,
     "File too large", "workmap.cfg", "workmap.cfg", HOLDS_OLD, 0640},
    {"two writers racing", PrepareA, SaveFromTwoRacingWriters, 1, nullptr, "workmap.cfg", "workmap.cfg", HOLDS_A_OR_B,
     0644},
};

void CheckContent(const SaveCase& c, const fs::path& file) {
    std::string held = fs::is_regular_file(file) ? ReadWholeFile(file.string()) : "(not a file)";
    switch (c.content) {
    case HOLDS_A: EXPECT_EQ(held, TextA()); break;
    case HOLDS_OLD: EXPECT_EQ(held, kOld); break;
    case HOLDS_A_OR_B: EXPECT_TRUE(held == TextA() || held == TextB()); break;
    case IS_A_FOLDER: EXPECT_TRUE(fs::is_directory(file)); break;
    case HOLDS_NOTHING: break;
    }
    if (c.mode >= 0) {
        EXPECT_EQ(static_cast<int>(fs::status(file).permissions() & fs::perms::mask), c.mode);
    }
}

TEST(SafeWrite, SavesWholeOrKeepsTheOldFileAndSaysWhy) {
    ASSERT_FALSE(TextA().empty());
    for (const SaveCase& c : kSaveCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path folder = dir.path() / "run";
        fs::create_directory(folder);
        c.prepare(folder);
        std::string path = (folder / "workmap.cfg").string();
        EXPECT_EQ(c.save(path), c.result);
        std::string reason = LastWriteError();
        if (c.reason && c.reason[0] != '\0') {
            EXPECT_EQ(reason.rfind("cannot write ", 0), 0u) << reason;
            EXPECT_NE(reason.find("workmap.cfg: "), std::string::npos) << reason;
            EXPECT_EQ(reason.substr(reason.size() - std::min(reason.size(), std::strlen(c.reason))), c.reason);
        } else if (c.reason) {
            EXPECT_EQ(reason, "");
        }
        fs::permissions(folder, fs::perms(0755));
        EXPECT_EQ(NamesIn(folder), c.names);
        if (c.file) CheckContent(c, folder / c.file);
        if (c.linkKept) {
            EXPECT_TRUE(fs::is_symlink(folder / "workmap.cfg"));
        }
    }
}

TEST(SafeWrite, TheReasonNamesThePathAsGiven) {
    TempDir dir;
    fs::create_directory(dir.path() / "workmap.cfg");
    std::string previous = fs::current_path();
    fs::current_path(dir.path());
    StoreModelA();
    EXPECT_EQ(WriteProfile("workmap.cfg"), 0);
    EXPECT_STREQ(LastWriteError(), "cannot write workmap.cfg: it is a folder");
    fs::remove(dir.path() / "workmap.cfg");
    EXPECT_EQ(WriteProfile("workmap.cfg"), 1);
    EXPECT_STREQ(LastWriteError(), "");
    fs::current_path(previous);
}

}  // namespace
