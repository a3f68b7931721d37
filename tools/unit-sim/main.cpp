// tarnwick-unit-sim: plays the unit on a pseudo-terminal until stopped, so the
// program can be tried without one. Prints the device path to put in TARNWICK_COM1;
// with --link, a fixed path to it that stays the same from one start to the next.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "link/block_transfer.h"
#include "model/calibration.h"
#include "model/profile.h"
#include "platform/system/system.h"
#include "tools/unit-sim/unit_sim.h"

namespace {

// Set only by OnSignal and read by main's wait loop; volatile sig_atomic_t lets the handler write
// it and the loop see it.
volatile std::sig_atomic_t sStop = 0;

void OnSignal(int) {
    sStop = 1;
}

// Printed on standard output for --help.
const char kUsage[] =
    "usage: tarnwick-unit-sim [options]\n"
    "  --firmware R         play the firmware of release R of the program: 6.01 (default), 5.03,\n"
    "                       4.03, 3.01 or 2.06; the earlier ones answer the identity request with\n"
    "                       two bytes, the hardware and the firmware version (default 7, 7, 6, 5)\n"
    "  --signature ABC      model signature (default K4T; another one is refused by the program)\n"
    "  --serial DIGITS      serial number, 14 digits (default 00000000000001)\n"
    "  --hw N, --sw N       hardware and software (firmware) version (default 1 and 1)\n"
    "  --pattern            start with pattern images instead of erased ones\n"
    "  --profile FILE       start with the images of a profile (.crv)\n"
    "  --no-pace            answer as fast as the pseudo-terminal takes (default: 115,200 baud)\n"
    "  --link PATH          also reach the unit through PATH, a symbolic link made at start and\n"
    "                       removed at the end, so TARNWICK_COM1=PATH stays right across restarts;\n"
    "                       an old link to a pseudo-terminal there is replaced, nothing else\n"
    "  --stream-interval US microseconds from one stream frame to the next\n"
    "  --stream-stop N      each stream falls silent after N frames\n"
    "  --only-command HEX   the faults below (but --unplug-after) hit this command only\n"
    "  --silent             answer nothing\n"
    "  --noise HEXBYTES     send these bytes before each reply, e.g. 00ff13\n"
    "  --cut N              stop each reply after N bytes\n"
    "  --delay MS           wait before each reply\n"
    "  --refuse N           refuse the next N firmware status replies\n"
    "  --refuse-block K     refuse firmware block K (0..61) ...\n"
    "  --refuse-times N     ... the first N times it comes (default 1)\n"
    "  --unplug-after N     vanish after answering N requests\n"
    "  --verbose            print each request received\n";

// Everything ParseArguments gathers; options goes to UnitSim, while profile and link stay pointers
// into argv.
struct Setup {
    unitsim::Options options;
    const char* profile = nullptr;
    const char* link = nullptr;
    bool verbose = false;
    bool versionGiven = false;
    bool help = false;
};

// Where every pseudo-terminal's device end lives: a link there is one of ours, left
// by an earlier run.
const char kPtyFolder[] = "/dev/pts/";

// Accepts text only when strtol read at least one digit, nothing follows, and the value lies in
// lo..hi; an overflowing value comes back as LONG_MAX or LONG_MIN and fails the range test. *value
// is left unchanged on failure.
bool ParseNumber(const char* text, int base, int lo, int hi, int* value) {
    char* end = nullptr;
    long n = std::strtol(text, &end, base);
    if (end == text || *end != 0 || n < lo || n > hi) return false;
    *value = static_cast<int>(n);
    return true;
}

// Used for bytes in decimal or, for --only-command, in base 16, where strtol also takes a 0x
// prefix.
bool ParseByte(const char* text, int base, uint8_t* value) {
    int n = 0;
    if (!ParseNumber(text, base, 0, 255, &n)) return false;
    *value = static_cast<uint8_t>(n);
    return true;
}

bool ParseSerial(const char* text, unitsim::Identity* id) {
    if (std::strlen(text) != 14 || std::strspn(text, "0123456789") != 14) return false;
    // Each pair of digits becomes one byte's value, so 00000000000001 gives six bytes of 0 and a
    // last byte of 1.
    for (int k = 0; k < 7; k++) id->serial[k] = static_cast<uint8_t>((text[2 * k] - '0') * 10 + text[2 * k + 1] - '0');
    return true;
}

bool ParseSignature(const char* text, unitsim::Identity* id) {
    if (std::strlen(text) != 3) return false;
    // Copies exactly the three characters, without a terminator.
    std::memcpy(id->signature.data(), text, 3);
    return true;
}

bool ParseHexBytes(const char* text, std::vector<uint8_t>* bytes) {
    size_t length = std::strlen(text);
    // Even length and hex digits only, so every pair below parses fully: 00ff13 gives 0x00, 0xFF,
    // 0x13. Bytes are appended, so a repeated --noise adds to the earlier ones.
    if (length % 2 != 0 || std::strspn(text, "0123456789abcdefABCDEF") != length) return false;
    for (size_t i = 0; i < length; i += 2) {
        char pair[3] = {text[i], text[i + 1], 0};
        bytes->push_back(static_cast<uint8_t>(std::strtol(pair, nullptr, 16)));
    }
    return true;
}

// The options that take a value: each reads its value into the setup, false when
// the value is not one it takes, as its text says.
struct ValueOption {
    const char* name;
    const char* expected;
    bool (*take)(const char* value, Setup* setup);
};

// Looked up by exact name. --sw also records that a version was given, which keeps ParseArguments
// from replacing it; --link and --profile only refuse an empty value and keep the argv pointer.
const ValueOption kValueOptions[] = {
    {"--signature", "three characters",
     [](const char* v, Setup* s) { return ParseSignature(v, &s->options.identity); }},
    {"--serial", "14 digits", [](const char* v, Setup* s) { return ParseSerial(v, &s->options.identity); }},
    {"--hw", "a number from 0 to 255",
     [](const char* v, Setup* s) { return ParseByte(v, 10, &s->options.identity.hwVersion); }},
    {"--sw", "a number from 0 to 255",
     [](const char* v, Setup* s) { return s->versionGiven = ParseByte(v, 10, &s->options.identity.swVersion); }},
    {"--firmware", "6.01, 5.03, 4.03, 3.01 or 2.06",
     [](const char* v, Setup* s) { return unitsim::FirmwareByName(v, &s->options.firmware); }},
    {"--noise", "pairs of hexadecimal digits, e.g. 00ff13",
     [](const char* v, Setup* s) { return ParseHexBytes(v, &s->options.faults.noise); }},
    {"--only-command", "a hexadecimal number from 00 to ff",
     [](const char* v, Setup* s) { return ParseByte(v, 16, &s->options.faults.onlyCommand); }},
    {"--stream-interval", "a number from 0 to 10000000",
     [](const char* v, Setup* s) { return ParseNumber(v, 10, 0, 10000000, &s->options.streamIntervalUs); }},
    {"--cut", "a number from 0 to 100000",
     [](const char* v, Setup* s) { return ParseNumber(v, 10, 0, 100000, &s->options.faults.cutAfter); }},
    {"--delay", "a number from 0 to 100000",
     [](const char* v, Setup* s) { return ParseNumber(v, 10, 0, 100000, &s->options.faults.delayMs); }},
    {"--refuse", "a number from 0 to 1000000",
     [](const char* v, Setup* s) { return ParseNumber(v, 10, 0, 1000000, &s->options.faults.refuseStatus); }},
    {"--refuse-block", "a number from 0 to 61",
     [](const char* v, Setup* s) { return ParseNumber(v, 10, 0, 61, &s->options.faults.refuseBlock); }},
    {"--refuse-times", "a number from 0 to 1000000",
     [](const char* v, Setup* s) { return ParseNumber(v, 10, 0, 1000000, &s->options.faults.refuseBlockTimes); }},
    {"--stream-stop", "a number from 0 to 1000000000",
     [](const char* v, Setup* s) { return ParseNumber(v, 10, 0, 1000000000, &s->options.faults.streamStopAfter); }},
    {"--unplug-after", "a number from 0 to 1000000000",
     [](const char* v, Setup* s) { return ParseNumber(v, 10, 0, 1000000000, &s->options.faults.unplugAfter); }},
    {"--link", "a path", [](const char* v, Setup* s) { return (s->link = v)[0] != 0; }},
    {"--profile", "a file", [](const char* v, Setup* s) { return (s->profile = v)[0] != 0; }},
};

// nullptr when name is not a value option, which ParseArguments reports as unknown.
const ValueOption* FindValueOption(const char* name) {
    for (const ValueOption& option : kValueOptions)
        if (!std::strcmp(option.name, name)) return &option;
    return nullptr;
}

// --no-pace is handled apart because it clears a field instead of setting one; the result tells
// whether name was a flag at all.
bool TakeFlagOption(const char* name, Setup* setup) {
    bool* flag = !std::strcmp(name, "--pattern")  ? &setup->options.patternImages
                 : !std::strcmp(name, "--silent") ? &setup->options.faults.silent
                 : !std::strcmp(name, "--verbose") ? &setup->verbose
                                                   : nullptr;
    if (flag) *flag = true;
    if (!std::strcmp(name, "--no-pace")) setup->options.pace = false;
    return flag || !std::strcmp(name, "--no-pace");
}

// Says on standard error what is wrong with an option; false when one is.
bool ParseArguments(int argc, char** argv, Setup* setup) {
    // Pacing is on unless --no-pace turns it off.
    setup->options.pace = true;
    setup->options.faults.refuseBlockTimes = 1;  // no block is refused until one is named
    for (int i = 1; i < argc; i++) {
        // Help stops parsing at once; returning false with help set lets main print the usage and
        // exit with 0.
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            setup->help = true;
            return false;
        }
        if (TakeFlagOption(argv[i], setup)) continue;
        const ValueOption* option = FindValueOption(argv[i]);
        if (option == nullptr) {
            std::fprintf(stderr, "tarnwick-unit-sim: unknown option '%s'\n", argv[i]);
            return false;
        }
        // A value option as the last argument has nothing to read.
        if (i + 1 == argc) {
            std::fprintf(stderr, "tarnwick-unit-sim: option %s needs a value: %s\n", argv[i], option->expected);
            return false;
        }
        if (!option->take(argv[i + 1], setup)) {
            std::fprintf(stderr, "tarnwick-unit-sim: bad value '%s' for %s: expected %s\n", argv[i + 1], argv[i],
                         option->expected);
            return false;
        }
        // Skips the value just taken.
        i++;
    }
    // Checked after the loop so the order of --firmware and --sw does not matter: an earlier
    // firmware without --sw gets its own version byte, e.g. 7 for 5.03.
    if (!setup->versionGiven && setup->options.firmware != unitsim::FIRMWARE_601)
        setup->options.identity.swVersion = unitsim::FirmwareVersion(setup->options.firmware);
    return true;
}

// The unit's images in their wire form, from a profile read into this process's model.
bool LoadProfileImages(const char* path, unitsim::UnitSim* sim) {
    // Checked first so an unreadable path gives a message here.
    if (!std::ifstream(path).good()) {
        std::fprintf(stderr, "tarnwick-unit-sim: cannot open profile %s\n", path);
        return false;
    }
    // The model is cleared and given its start values before the profile is read into it.
    ClearCalibration();
    StoreStartupValues();
    ReadProfile(path);
    HeaderBlock header;
    // The header and f-map are built into wire form first; the e-map, sensors and meth-map globals
    // go to SetBlockImage as they lie in memory.
    BuildHeaderWireImage(&header);
    int16_t fmap[MAP_CELLS];
    BuildFMapWireImage(fmap);
    sim->SetBlockImage(unitsim::BLOCK_HEADER, &header, sizeof header);
    sim->SetBlockImage(unitsim::BLOCK_EMAP, gEMap, sizeof gEMap);
    sim->SetBlockImage(unitsim::BLOCK_FMAP, fmap, sizeof fmap);
    sim->SetBlockImage(unitsim::BLOCK_SENSORS, &gSensors, sizeof gSensors);
    sim->SetBlockImage(unitsim::BLOCK_METHMAP, gMethMap, sizeof gMethMap);
    return true;
}

bool IsLinkToAPty(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status looks at the link itself, not what it leads to; any error counts as not a
    // link.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return false;
    std::string target = std::filesystem::read_symlink(path, error).string();
    // The prefix test drops the terminator from sizeof, so only the folder's characters are
    // compared.
    return !error && target.compare(0, sizeof kPtyFolder - 1, kPtyFolder) == 0;
}

// Makes path a symbolic link to the device. Whatever is at path is left alone unless
// it is a link to a pseudo-terminal; the link is made only where nothing is, so a
// file put there meanwhile is not replaced either.
bool MakeLink(const char* path, const char* device) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // Anything at path counts, including a link whose target is gone.
    if (std::filesystem::exists(status) || std::filesystem::is_symlink(status)) {
        if (!IsLinkToAPty(path)) {
            std::fprintf(stderr, "tarnwick-unit-sim: will not replace %s: it is not an old link to a pseudo-terminal\n",
                         path);
            return false;
        }
        // The error is not checked here: if the old link stays, create_symlink fails and that is
        // reported below.
        std::filesystem::remove(path, error);
    }
    std::filesystem::create_symlink(device, path, error);
    if (error) {
        std::fprintf(stderr, "tarnwick-unit-sim: cannot make the link %s: %s\n", path, error.message().c_str());
        return false;
    }
    return true;
}

// Removes the link if it still leads to this run's device.
void RemoveLink(const char* path, const char* device) {
    std::error_code error;
    // A link that another run has since pointed at its own device is left for that run.
    if (IsLinkToAPty(path) && std::filesystem::read_symlink(path, error) == device)
        std::filesystem::remove(path, error);
}

// Prints one line on standard error for each request TakeRequests returns.
void PrintRequests(unitsim::UnitSim* sim) {
    for (const unitsim::Request& r : sim->TakeRequests())
        std::fprintf(stderr, "request 0x%02X argument %u, %zu bytes%s\n", r.command, r.argument, r.bytes.size(),
                     r.checksumOk ? "" : ", wrong checksum (ignored)");
}

}  // namespace

int main(int argc, char** argv) {
    Setup setup;
    // Exit status is 0 after help and 2 for a bad command line; help goes to standard output, the
    // hint to standard error.
    if (!ParseArguments(argc, argv, &setup)) {
        if (setup.help) std::fputs(kUsage, stdout);
        if (!setup.help) std::fputs("tarnwick-unit-sim: --help lists the options\n", stderr);
        return setup.help ? 0 : 2;
    }
    unitsim::UnitSim sim(setup.options);
    // Profile images are set before Start, and a profile that cannot be opened ends the run with
    // 1.
    if (setup.profile && !LoadProfileImages(setup.profile, &sim)) return 1;
    if (!sim.Start()) {
        std::fprintf(stderr, "tarnwick-unit-sim: cannot create a pseudo-terminal (is /dev/ptmx there?)\n");
        return 1;
    }
    // The handlers only set sStop; the loop below sees it at its next check and then cleans up.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (setup.link && !MakeLink(setup.link, sim.DevicePath())) return 1;
    // With --link, the printed path is the link, not the device.
    const char* path = setup.link ? setup.link : sim.DevicePath();
    // The path goes alone on standard output and is flushed at once, so a script reading the pipe
    // gets it while the simulator keeps running; the longer message goes to standard error.
    std::printf("%s\n", path);
    std::fflush(stdout);
    std::fprintf(stderr,
                 "tarnwick-unit-sim: the unit answers on %s; start the program with TARNWICK_COM1=%s. "
                 "Ctrl+C stops.\n",
                 path, path);
    // Runs until a signal sets sStop or the unit reports itself unplugged; with --verbose,
    // requests are printed once per pass.
    while (!sStop && !sim.Unplugged()) {
        plat::Sleep(100);
        if (setup.verbose) PrintRequests(&sim);
    }
    if (sim.Unplugged()) std::fprintf(stderr, "tarnwick-unit-sim: unplugged after %d requests\n", sim.AnsweredCount());
    // The link goes before Stop; RemoveLink compares it against this run's device path.
    if (setup.link) RemoveLink(setup.link, sim.DevicePath());
    sim.Stop();
    return 0;
}
