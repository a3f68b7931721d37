// The file dialogs end to end through the layer's own dialog: opening a profile by
// its typed path, "Save As" and "Save", partial settings, logs read by their
// extension and written, cancel, the folder stores, the default extension, and the
// saves that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/file_dialogs.h"
#include "app/window_placement.h"
#include "command_fixture.h"
#include "logging/log_records.h"
#include "model/calibration.h"
#include "model/setting_keys.h"
#include "platform/gdi/painting.h"
#include "platform/ui/test_drivers.h"
#include "special_files.h"

namespace {

// A profile composed by hand: two keys, the MAP sensor's points and its mapping
// range as volts (0.700 V is -0.5 bar, 1.801 V +0.5 bar with these points), no bar
// limits, and a fuel-correction section of one number that fills the map.
const char kCar1[] =
    "KNOCKFUEL:12\r\nO2FB_Target:1470\r\nMAP_00V:1.250\r\nMAP_05V:0.700\r\nMAP_LO:0.700\r\nMAP_HI:1.801\r\n"
    "\r\n[FUEL-CORRECTION]\r\n7\r\n[end]\r\n\r\n";

// A version 5.0 log of two records, and a .mdl log of three.
const char kLog[] =
    "CORVANE_LOG_FILE_Ver 5.0\r\n  RPM     BOOST     THROTTLE   MAFIn     MAFOut    FuelCorr    TEMP      AFR     "
    "SPEED    INJ.DUTY  KNOCK  FLAGS   LOAD    IGN   WGDuty\r\n"
    " 3000     0.50       20.00      2.00       2.10            5     30    14.70       80         "
    "40.0   0.10      1    50  10.00      30.0  \r\n"
    " 3100     0.60       21.00      2.10       2.20            6     31    14.60       81         "
    "41.0   0.20      2    51  11.00      31.0  \r\n";
// The same two records as release 5.03 writes them: version 4.0, fourteen columns.
const char kLog503[] =
    "CORVANE_LOG_FILE_Ver 4.0\r\n  RPM     BOOST     THROTTLE     MAFIn     MAFOut    FuelCorr    TEMP      AFR     "
    "SPEED    INJ.DUTY  KNOCK  FLAGS  LOAD  IGN\r\n"
    " 3000     0.50       20.00      2.00       2.10            5     30    14.70       80         "
    "40.0   0.10      1    50  10.00\r\n"
    " 3100     0.60       21.00      2.10       2.20            6     31    14.60       81         "
    "41.0   0.20      2    51  11.00\r\n";
const char kMdl[] = "40 120 3000 15.5 55 30\r\n41 121 3100 16.5 56 31\r\n42 122 3200 17.5 57 32\r\n";

class FileDialogs : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        tunes_ = folder_.path() / "tunes";
        std::filesystem::create_directories(tunes_);
        // The folders beside the program, as start-up sets them.
        SetProgramFolders((folder_.path() / "tarnwick").string().c_str());
        for (const char* store : {gMapsFolder, gSettingsFolder, gLogsFolder, gFirmwareFolder})
            std::filesystem::create_directories(store);
        // The tests set the model directly; timer 2, which keeps firing while a dialog
        // is open, would copy the page shown back over it.
        plat::KillTimer(gMainWindow, TIMER_READ_PAGE_CONTROLS);
    }

    // Answers the next file dialog: notes what it shows, then acts on it.
    void Answer(std::function<void()> action) {
        WhileRunning([this, action] {
            if (plat::GetActiveModalKind() != plat::MODAL_FILE_DIALOG) return false;
            plat::GetActiveFileDialogState(&shown_);
            plat::GetActiveModalRect(&dialogRect_);
            dialogs_++;
            action();
            return true;
        });
    }
    // Chooses the path as a tuner does: the whole path typed over the name field,
    // then Enter.
    void AnswerByTyping(const std::string& path) {
        Answer([path] {
            plat::SimulateKeyStroke('A', plat::MK_CONTROL, 0);
            TypeText(path);
            plat::SimulateKeyStroke(plat::VK_RETURN, 0, '\r');
        });
    }
    void AnswerWith(const std::string& path) {
        Answer([path] { plat::AcceptActiveFileDialog(path.c_str()); });
    }
    void AnswerCancel() {
        Answer([] { plat::CloseActiveModal(plat::IDCANCEL); });
    }
    // Notes the message box's text and closes it.
    void ExpectMessageBox() {
        WhileRunning([this] {
            if (plat::GetActiveModalKind() != plat::MODAL_MESSAGE_BOX) return false;
            message_ = ModalText();
            plat::CloseActiveModal(plat::IDOK);
            return true;
        });
    }
    std::string Tune(const std::string& name) const { return (tunes_ / name).string(); }
    std::string ParametersText(int word) const {
        for (int i = 0; i < gParametersControls.table->count; i++)
            if (gParametersControls.table->rows[i].word == word && gParametersControls.table->rows[i].kind == PAGE_EDIT)
                return TextOf(gParametersControls.handles[i]);
        return "(none)";
    }

    std::filesystem::path tunes_;
    plat::FileDialogState shown_{};
    plat::Rect dialogRect_{};
    int dialogs_ = 0;
    std::string message_;
};

TEST_F(FileDialogs, OpenCalibrationByItsTypedPathMakesItTheProfileShownOnThePages) {
    std::ofstream(Tune("car1.crv"), std::ios::binary) << kCar1;
    std::string startFolder = gMapsFolder;
    gHeader.MAP_BAR_LO = -68;
    gHeader.MAP_BAR_HI = 186;
    AnswerByTyping(Tune("car1.crv"));
    plat::SimulateKeyStroke('O', plat::MK_CONTROL, 0);
    ASSERT_TRUE(RunLoopUntil(StepsDone));
    EXPECT_STREQ(shown_.title, "Open File");
    EXPECT_STREQ(shown_.filter, "Corvane Profile [*.crv]");
    EXPECT_EQ(std::string(shown_.folder) + "/", startFolder) << "the maps folder beside the program";
    EXPECT_EQ(startFolder, (folder_.path() / "maps").string() + "/");
    EXPECT_EQ(shown_.save, 0);
    plat::Rect m{};
    plat::GetWindowRect(gMainWindow, &m);
    EXPECT_NEAR((dialogRect_.left + dialogRect_.right) / 2, (m.left + m.right) / 2, 2) << "centred on the main window";
    EXPECT_NEAR((dialogRect_.top + dialogRect_.bottom) / 2, (m.top + m.bottom) / 2, 2);

    EXPECT_EQ(std::string(gProfilePath), Tune("car1.crv"));
    EXPECT_STREQ(gProfileName, "car1.crv");
    EXPECT_EQ(std::string(gMapsFolder), tunes_.string()) << "without a trailing separator";
    EXPECT_EQ(gHeader.KNOCKFUEL, 12);
    EXPECT_EQ(gFMap[479], 7);
    EXPECT_EQ(gHeader.MAP_BAR_LO, -50) << "derived from MAP_LO: the file sets no MAP_BAR_LO";
    EXPECT_EQ(gHeader.MAP_BAR_HI, 50);
    EXPECT_EQ(ParametersText(HEADER_WORD(KNOCKFUEL)), "12") << "the page shows the profile";
    EXPECT_EQ(gEraseCount, 2);
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
}

TEST_F(FileDialogs, TheNextDialogOpensInTheChosenFolderAndListsNamesInCapitals) {
    std::ofstream(Tune("RUN.CRV")) << "KNOCKFUEL:3\r\n";
    std::ofstream(Tune("notes.txt")) << "x";
    std::ofstream(Tune("first.crv")) << "KNOCKFUEL:2\r\n";
    AnswerWith(Tune("first.crv"));
    RunMenuCommand(ID_OPEN_CALIBRATION);
    bool listed = false, other = true;
    int ticks = 0;
    WhileRunning([&] {
        if (plat::GetActiveModalKind() != plat::MODAL_FILE_DIALOG) return false;
        plat::GetActiveFileDialogState(&shown_);
        listed = plat::ActiveFileDialogListsFile("RUN.CRV") == 1;
        other = plat::ActiveFileDialogListsFile("notes.txt") == 1;
        if (!listed && ++ticks < 250) return false;  // the folder is read in the background
        plat::CloseActiveModal(plat::IDCANCEL);
        return true;
    });
    RunMenuCommand(ID_OPEN_CALIBRATION);
    EXPECT_EQ(std::string(shown_.folder), tunes_.string());
    EXPECT_TRUE(listed) << "\"*.crv\" lists RUN.CRV";
    EXPECT_FALSE(other);
}

// A file that cannot be read is said to be so, by name and reason, in a message box,
// and changes nothing: the model with its mapping limits, the log, the page shown
// and the profile that "Save" writes stay as they were. Each dialog that reads is
// given a FIFO (which a reader that opened it would wait on without end: the guard
// opens its other end after some seconds), a device, a missing file and a folder
// (which the dialog does not give: choosing it opens it).
TEST_F(FileDialogs, EveryDialogThatReadsRefusesWhatIsNoRegularFileAndSaysSo) {
    struct Reader {
        uint16_t command;
        std::string extension;
        std::string refusal;  // the message's start; the firmware update words its own
    };
    const Reader readers[] = {
        {ID_OPEN_CALIBRATION, ".crv", "The calibration was not opened:\ncannot open "},
        {ID_LOAD_PARTIAL_SETTINGS, ".par", "The partial settings were not loaded:\ncannot open "},
        {ID_LOAD_LOG_FILE, ".log", "The log was not loaded:\ncannot open "},
        {ID_LOAD_LOG_FILE, ".mdl", "The log was not loaded:\ncannot open "},
        {ID_UPDATE_FIRMWARE, ".frw", "The firmware file "},
    };
    std::string car1 = Tune("car1.crv");
    for (const Reader& r : readers) {
        std::string fifo = Tune("fifo" + r.extension), zero = Tune("zero" + r.extension);
        std::string folder = Tune("folder" + r.extension);
        mkfifo(fifo.c_str(), 0644);
        std::filesystem::create_symlink("/dev/zero", zero);
        std::filesystem::create_directory(folder);
        const bool firmware = r.command == ID_UPDATE_FIRMWARE;
        const struct {
            std::string path, reason, firmwareReason;
        } cases[] = {
            {fifo, "it is not a regular file", "is not a regular file"},
            {zero, "it is not a regular file", "is not a regular file"},
            {"/dev/zero", "it is not a regular file", "is not a regular file"},
            {Tune("missing" + r.extension), "No such file or directory", "does not exist"},
            {folder, "", ""},
        };
        for (const auto& c : cases) {
            bool readByName = r.command != ID_LOAD_LOG_FILE || c.path.find(r.extension) != std::string::npos;
            std::snprintf(gProfilePath, sizeof gProfilePath, "%s", car1.c_str());
            std::snprintf(gProfileName, sizeof gProfileName, "car1.crv");
            gHeader.MAP_BAR_LO = -68;
            gHeader.MAP_BAR_HI = 186;
            gHeader.KNOCKFUEL = 9;
            gFMap[0] = 3;
            gLogCount = 77;
            gLogIsMdl = 5;
            gEraseCount = 0;
            HeaderBlock header = gHeader;
            std::string folderShown;
            message_.clear();
            AnswerWith(c.path);
            if (c.reason.empty()) {
                WhileRunning([&] {
                    if (plat::GetActiveModalKind() != plat::MODAL_FILE_DIALOG) return false;
                    plat::GetActiveFileDialogState(&shown_);
                    folderShown = shown_.folder;
                    return plat::CloseActiveModal(plat::IDCANCEL) == 1;
                });
            } else if (readByName) {
                ExpectMessageBox();
            }
            ReadGuarded(c.path, [&] { RunMenuCommand(r.command); });
            std::string where = std::to_string(r.command) + " " + c.path;
            if (c.reason.empty())
                EXPECT_EQ(folderShown, folder) << where << ": the dialog opened the folder";
            else if (!readByName)
                EXPECT_EQ(message_, "") << where << ": a name without the extension is read by nothing";
            else if (firmware)
                EXPECT_EQ(message_, r.refusal + c.path + " " + c.firmwareReason + ".\nNothing was sent to the unit.");
            else
                EXPECT_EQ(message_, r.refusal + c.path + ": " + c.reason);
            EXPECT_EQ(std::memcmp(&header, &gHeader, sizeof header), 0) << where << ": the limits too";
            EXPECT_EQ(gFMap[0], 3) << where;
            EXPECT_EQ(gLogCount, 77) << where;
            EXPECT_EQ(gLogIsMdl, 5) << where;
            EXPECT_EQ(gCurrentPage, PAGE_PARAMETERS) << where;
            EXPECT_EQ(gEraseCount, 0) << where << ": the pages were not refilled";
            EXPECT_EQ(std::string(gProfilePath), car1) << where;
            EXPECT_STREQ(gProfileName, "car1.crv") << where;
        }
    }
    // "Save" still writes the profile it wrote before, not a file that failed.
    gHeader.KNOCKFUEL = 4;
    RunMenuCommand(ID_SAVE);
    EXPECT_NE(ReadWholeFile(car1).find("KNOCKFUEL:4\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Tune("missing.crv")));
    gLogCount = 0;
    gLogIsMdl = 0;
}

// A file that opens is read, whatever it holds; an empty one too (and its bar
// limits are derived afresh, the file setting none).
TEST_F(FileDialogs, AnEmptyProfileIsReadAndBecomesTheProfile) {
    std::ofstream(Tune("empty.crv")).flush();
    gHeader.MAP_BAR_LO = -68;
    gHeader.MAP_BAR_HI = 186;
    AnswerWith(Tune("empty.crv"));
    RunMenuCommand(ID_OPEN_CALIBRATION);
    EXPECT_EQ(std::string(gProfilePath), Tune("empty.crv"));
    EXPECT_STREQ(gProfileName, "empty.crv");
    EXPECT_NE(gHeader.MAP_BAR_LO, -68) << "cleared and derived from MAP_LO";
    EXPECT_EQ(gEraseCount, 2);
}

TEST_F(FileDialogs, SaveWithoutAProfileAsksAndSaveAsAddsTheExtension) {
    gHeader.KNOCKFUEL = 4;
    AnswerWith(Tune("first"));
    RunMenuCommand(ID_SAVE);
    EXPECT_STREQ(shown_.title, "Save As");
    EXPECT_STREQ(shown_.name, "") << "no profile yet";
    EXPECT_STREQ(shown_.defaultSuffix, "crv");
    EXPECT_EQ(shown_.save, 1);
    EXPECT_EQ(std::string(gProfilePath), Tune("first.crv"));
    EXPECT_STREQ(gProfileName, "first.crv");
    EXPECT_NE(ReadWholeFile(Tune("first.crv")).find("KNOCKFUEL:4\r\n"), std::string::npos);

    // "Save As" starts with the profile's name in the maps folder; a name typed
    // without an extension gets ".crv".
    AnswerByTyping(Tune("second"));
    RunMenuCommand(ID_SAVE_AS);
    EXPECT_STREQ(shown_.name, "first.crv");
    EXPECT_EQ(std::string(shown_.folder), tunes_.string());
    EXPECT_EQ(std::string(gProfilePath), Tune("second.crv"));
    EXPECT_TRUE(std::filesystem::exists(Tune("second.crv")));

    gHeader.KNOCKFUEL = 5;
    RunMenuCommand(ID_SAVE);
    EXPECT_EQ(dialogs_, 2);
    EXPECT_NE(ReadWholeFile(Tune("second.crv")).find("KNOCKFUEL:5\r\n"), std::string::npos);
    EXPECT_NE(ReadWholeFile(Tune("first.crv")).find("KNOCKFUEL:4\r\n"), std::string::npos);
}

// A write that fails says so, naming the file; "Save As" then keeps the profile.
TEST_F(FileDialogs, SavesThatCannotWriteSaySoAndKeepTheProfile) {
    std::ofstream(Tune("afile")) << "not a folder";
    std::snprintf(gProfilePath, sizeof gProfilePath, "%s", Tune("car1.crv").c_str());
    std::snprintf(gProfileName, sizeof gProfileName, "car1.crv");
    std::string blocked = Tune("afile") + "/x.crv";
    AnswerWith(blocked);
    ExpectMessageBox();
    RunMenuCommand(ID_SAVE_AS);
    EXPECT_EQ(message_.rfind("The calibration was not saved:\ncannot write " + blocked + ": ", 0), 0u) << message_;
    EXPECT_EQ(std::string(gProfilePath), Tune("car1.crv"));
    EXPECT_STREQ(gProfileName, "car1.crv");

    std::snprintf(gProfilePath, sizeof gProfilePath, "%s", blocked.c_str());
    message_.clear();
    ExpectMessageBox();
    RunMenuCommand(ID_SAVE);
    EXPECT_NE(message_.find(blocked), std::string::npos) << message_;

    gLogCount = 0;
    std::string log = Tune("afile") + "/trip.log";
    message_.clear();
    AnswerWith(log);
    ExpectMessageBox();
    RunMenuCommand(ID_SAVE_LOG_AS);
    EXPECT_EQ(message_.rfind("The log was not saved:\ncannot write " + log + ": ", 0), 0u) << message_;
}

TEST_F(FileDialogs, PartialSettingsChangeOnlyTheirKeysAndLeaveTheProfile) {
    std::filesystem::create_directories(folder_.path() / "parts");
    std::string part = (folder_.path() / "parts" / "knock.par").string();
    std::ofstream(part) << "KNOCKFUEL:5\r\n";
    std::snprintf(gProfilePath, sizeof gProfilePath, "%s", Tune("car1.crv").c_str());
    gHeader.MAP_BAR_LO = -68;
    gHeader.O2FB_Target = 1450;
    gFMap[0] = 3;
    AnswerWith(part);
    RunMenuCommand(ID_LOAD_PARTIAL_SETTINGS);
    EXPECT_STREQ(shown_.title, "Load parameters");
    EXPECT_STREQ(shown_.filter, "Corvane Profile [*.par]");
    EXPECT_EQ(gHeader.KNOCKFUEL, 5);
    EXPECT_EQ(gHeader.O2FB_Target, 1450);
    EXPECT_EQ(gHeader.MAP_BAR_LO, -68) << "no limits cleared";
    EXPECT_EQ(gFMap[0], 3);
    EXPECT_EQ(std::string(gProfilePath), Tune("car1.crv"));
    EXPECT_EQ(std::string(gSettingsFolder), (folder_.path() / "parts").string());
    EXPECT_EQ(ParametersText(HEADER_WORD(KNOCKFUEL)), "5");
    EXPECT_EQ(gEraseCount, 2);
}

struct LogCase {
    const char* name;
    const char* content;
    int count;  // records afterwards; -1: the log as it was
    int isMdl;
};

// The program's own test of the name, which sees letter case: "RUN.LOG" is listed
// under "*.log", chosen, and read by neither reader.
TEST_F(FileDialogs, LogFilesAreReadByTheirExtension) {
    const LogCase cases[] = {
        {"run.log", kLog, 2, 0},
        {"run.mdl", kMdl, 3, 1},
        {"RUN.LOG", kLog, -1, -1},
        {"x.log.mdl", kMdl, 3, 1},
    };
    std::snprintf(gLogsFolder, sizeof gLogsFolder, "%s", tunes_.string().c_str());
    for (const LogCase& c : cases) {
        std::ofstream(Tune(c.name), std::ios::binary) << c.content;
        SwitchPage(PAGE_PARAMETERS);
        gLogCount = 77;
        gLogIsMdl = 5;
        bool listed = false;
        int ticks = 0;
        std::string path = Tune(c.name);
        bool underLogFilter = path.ends_with(".log") || path.ends_with(".LOG");
        WhileRunning([&, path] {
            if (plat::GetActiveModalKind() != plat::MODAL_FILE_DIALOG) return false;
            plat::GetActiveFileDialogState(&shown_);
            listed = plat::ActiveFileDialogListsFile(std::filesystem::path(path).filename().c_str()) == 1;
            if (underLogFilter && !listed && ++ticks < 250) return false;
            plat::AcceptActiveFileDialog(path.c_str());
            return true;
        });
        RunMenuCommand(ID_LOAD_LOG_FILE);
        EXPECT_STREQ(shown_.filter, "Corvane Data Log [*.log]") << "the first of the two filters";
        EXPECT_STREQ(shown_.title, "Open File");
        EXPECT_EQ(listed, underLogFilter) << c.name << " under \"*.log\"";
        EXPECT_EQ(gLogCount, c.count < 0 ? 77 : c.count) << c.name;
        EXPECT_EQ(gLogIsMdl, c.isMdl < 0 ? 5 : c.isMdl) << c.name;
        EXPECT_EQ(gCurrentPage, c.count < 0 ? PAGE_PARAMETERS : PAGE_LOG_VIEWER) << c.name;
        EXPECT_EQ(std::string(gLogsFolder), tunes_.string());
    }
    gLogCount = 0;
    gLogIsMdl = 0;
}

// Release 5.03 offers both filters but reads whatever is chosen as a log text file;
// 4.03 and the releases before it offer their own logs only.
TEST_F(FileDialogs, TheOpenLogDialogOfTheEarlierReleasesOffersAndReadsTheirLogs) {
    struct ReleaseBack {
        ~ReleaseBack() { gRelease = RELEASE_601; }
    } releaseBack;
    // The pairs up to the empty description that ends them.
    const char both[] = "Corvane Data Log [*.log]\0*.log\0Mazda Data Log [*.mdl]\0*.mdl\0";
    const char own[] = "Corvane Data Log [*.log]\0*.log\0";
    const std::string bothFilters(both, sizeof both), ownFilter(own, sizeof own);
    std::ofstream(Tune("own.mdl"), std::ios::binary) << kLog503;
    const struct {
        Release release;
        const std::string& filter;
        int count, isMdl;
    } cases[] = {
        {RELEASE_503, bothFilters, 2, 0},  // the log text under an outside log's name is read as a log
        {RELEASE_403, ownFilter, 77, 5},   // a name without ".log" is read by nothing
        {RELEASE_301, ownFilter, 77, 5},
    };
    for (const auto& c : cases) {
        gRelease = c.release;
        gLogCount = 77;
        gLogIsMdl = 5;
        AnswerWith(Tune("own.mdl"));
        RunMenuCommand(ID_LOAD_LOG_FILE);
        EXPECT_EQ(std::string(gOpenFileName.filter, c.filter.size()), c.filter) << ReleaseNumber(c.release);
        EXPECT_EQ(gLogCount, c.count) << ReleaseNumber(c.release);
        EXPECT_EQ(gLogIsMdl, c.isMdl) << ReleaseNumber(c.release);
    }
    gLogCount = 0;
    gLogIsMdl = 0;
}

TEST_F(FileDialogs, SaveLogAsWritesTheLogWithItsExtension) {
    gLogCount = 1;
    gLogRecords[0] = LogRecord{};
    gLogRecords[0].rpm = 4321;
    AnswerByTyping(Tune("trip"));
    RunMenuCommand(ID_SAVE_LOG_AS);
    EXPECT_STREQ(shown_.title, "Save Log As");
    EXPECT_STREQ(shown_.filter, "Corvane Log [*.log]");
    EXPECT_STREQ(shown_.defaultSuffix, "log");
    std::string written = ReadWholeFile(Tune("trip.log"));
    EXPECT_EQ(written.substr(0, 26), "CORVANE_LOG_FILE_Ver 5.0\r\n");
    EXPECT_NE(written.find(" 4321     "), std::string::npos);
    EXPECT_EQ(std::string(gLogsFolder), tunes_.string());
    gLogCount = 0;
}

TEST_F(FileDialogs, CancelChangesNothing) {
    const uint16_t commands[] = {ID_OPEN_CALIBRATION, ID_LOAD_PARTIAL_SETTINGS, ID_LOAD_LOG_FILE,
                                 ID_SAVE_AS,          ID_SAVE_LOG_AS,           ID_SAVE};
    std::snprintf(gProfileName, sizeof gProfileName, "keep.crv");
    gHeader.MAP_BAR_LO = -68;
    gHeader.KNOCKFUEL = 6;
    gLogCount = 3;
    HeaderBlock header = gHeader;
    std::string maps = gMapsFolder, settings = gSettingsFolder, logs = gLogsFolder;
    for (uint16_t id : commands) {
        AnswerCancel();
        RunMenuCommand(id);
        EXPECT_EQ(std::memcmp(&header, &gHeader, sizeof header), 0) << id;
        EXPECT_EQ(gMapsFolder, maps) << id;
        EXPECT_EQ(gSettingsFolder, settings) << id;
        EXPECT_EQ(gLogsFolder, logs) << id;
        EXPECT_STREQ(gProfilePath, "") << id;
        EXPECT_STREQ(gProfileName, "keep.crv") << id;
        EXPECT_EQ(gLogCount, 3) << id;
        EXPECT_EQ(gCurrentPage, PAGE_PARAMETERS) << id;
    }
    EXPECT_EQ(dialogs_, 6) << "each command opened its dialog";
    EXPECT_TRUE(std::filesystem::is_empty(tunes_));
    gLogCount = 0;
}

// The stores hold 255 characters: a longer path is refused whole, with a word,
// and so is one too long for the dialog's buffer of 260, which gives no path at all.
TEST_F(FileDialogs, APathLongerThanTheStoresIsRefusedWithAWord) {
    std::filesystem::path deep = folder_.path();
    while (deep.string().size() < 200) deep /= "nested-folder";
    std::filesystem::create_directories(deep);
    const struct {
        size_t length;
        const char* named;  // how the message names the path: "" for the path itself
    } cases[] = {{257, ""}, {259, ""}, {260, "the path chosen"}, {300, "the path chosen"}};
    for (const auto& c : cases) {
        std::string name = std::string(c.length - deep.string().size() - 5, 'p') + ".crv";
        std::string path = (deep / name).string();
        ASSERT_EQ(path.size(), c.length);
        std::ofstream(path) << kCar1;
        gHeader.KNOCKFUEL = 1;
        std::string maps = gMapsFolder;
        message_.clear();
        AnswerWith(path);
        ExpectMessageBox();
        RunMenuCommand(ID_OPEN_CALIBRATION);
        std::string named = c.named[0] ? c.named : path;
        EXPECT_EQ(message_, "Cannot use " + named + ":\nthe path is longer than 255 characters.") << c.length;
        EXPECT_EQ(gHeader.KNOCKFUEL, 1) << c.length;
        EXPECT_STREQ(gProfilePath, "") << c.length;
        EXPECT_EQ(gMapsFolder, maps) << c.length;
    }
}

// A profile read while the e-map page is shown moves its row labels, its axis title
// and the section graph's load labels: the page right after is a fresh paint of the
// new profile, with nothing of the old texts under the new ones. The files, composed
// by hand: a profile in psi over another MAP range (opened with Ctrl+O), then
// partial settings back in volts over a third.
TEST_F(FileDialogs, AProfileReadOnAGridPageShowsItAsAFreshPaint) {
    const struct {
        const char* file;
        const char* text;
        bool byKey;
    } reads[] = {
        {"psi.crv", "MAP_00V:1.250\r\nMAP_05V:0.700\r\nMAP_UNITS:2\r\nMAP_LO:0.600\r\nMAP_HI:3.900\r\n", true},
        {"volts.par", "MAP_UNITS:0\r\nMAP_LO:0.900\r\nMAP_HI:2.400\r\n", false},
    };
    SwitchPage(PAGE_MAF_EMULATION);
    plat::PumpMessages();
    for (const auto& read : reads) {
        std::ofstream(Tune(read.file), std::ios::binary) << read.text;
        plat::PixelImage before = plat::GetWindowImage(gMapEditWnd);
        if (read.byKey) {
            AnswerWith(Tune(read.file));
            plat::SimulateKeyStroke('O', plat::MK_CONTROL, 0);
            ASSERT_TRUE(RunLoopUntil(StepsDone)) << read.file;
        } else {
            AnswerWith(Tune(read.file));
            RunMenuCommand(ID_LOAD_PARTIAL_SETTINGS);
        }
        plat::PixelImage after = plat::GetWindowImage(gMapEditWnd);
        ASSERT_NE(after.pixels, before.pixels) << read.file << ": the labels follow the profile";
        gEraseCount = 1;
        plat::InvalidateRect(gMapEditWnd, nullptr, 1);
        plat::UpdateWindow(gMapEditWnd);
        EXPECT_TRUE(after.pixels == plat::GetWindowImage(gMapEditWnd).pixels)
            << read.file << " differs from a fresh paint";
    }
}

// A file in the root folder leaves the root as the folder to open in next time.
TEST_F(FileDialogs, AFileInTheRootFolderRemembersTheRoot) {
    AnswerWith("/tarnwick-no-such-profile.crv");
    ExpectMessageBox();
    RunMenuCommand(ID_OPEN_CALIBRATION);
    EXPECT_STREQ(gMapsFolder, "/");
    EXPECT_EQ(message_, "The calibration was not opened:\ncannot open /tarnwick-no-such-profile.crv: No such file or "
                        "directory");
    AnswerCancel();
    RunMenuCommand(ID_OPEN_CALIBRATION);
    EXPECT_STREQ(shown_.folder, "/");
}

}  // namespace
