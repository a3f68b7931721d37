// What the link does differently from one release to the next, one table per
// subject (the serial port, the identity and connection, the live frame, the block
// transfers, the live recording), each indexed by the release. Release 6.01 reads
// its own row like every other release.
#pragma once

#include <cstdint>

#include "platform/serial/serial.h"

// The serial port and its use.
struct SerialRelease {
    const char* portName;         // printf form of the device name of COM n
    bool setsQueueSizes;          // asks the driver for 65,536 / 8,192-byte queues
    plat::COMMTIMEOUTS timeouts;  // the normal timeouts every open applies
    bool scanQuiet;               // the start-up scan says nothing of ports that fail
    int scannedPorts;             // the scan tries COM1 .. COM<scannedPorts>
    bool scanTakesFirstFound;     // the scan leaves the first port found in use (or
                                  // the port kept when none was); else the search
                                  // starts on the first entry of the list, 0 for none
    bool portPerExchange;         // the port is opened for each exchange and closed
                                  // after it, instead of being held from one
                                  // identity attempt to the next
};

// The identity request's reply and what is made of it.
struct IdentityRelease {
    int replySize;         // data bytes of the reply
    bool checksSignature;  // the unit is the one whose reply starts "K4T"; else
                           // byte 1 is the firmware version, taken when it
                           // lies in lowestVersion .. highestVersion
    uint8_t lowestVersion, highestVersion;
    const char* wrongText;  // on the connection line for a unit not taken
    bool showsIdentity;     // the identity text goes into the window title
};

// The live frame: its length and the form of bytes 18-19.
struct LiveFrameRelease {
    int size;       // 24, or 22 without the knock count
    bool dutyWord;  // bytes 18-19 are one signed 16-bit injector duty
};

// The water/methanol map on the link.
enum MethMapTransfer {
    METH_MAP_SENT,       // uploaded and downloaded like the other blocks
    METH_MAP_STEP_ONLY,  // its upload step sends nothing and reports success;
                         // it is not downloaded
    METH_MAP_NONE,       // no meth-map: no step either way
};

struct BlockRelease {
    MethMapTransfer methMap;
    int pulseChoices;  // the "Pulses per revolution" choices, the first this many of
                       // REV_DIV_WIRE_VALUES: REV_DIV holds the choice's number
};

// The "Start Record Pass" rule.
enum PassRule {
    PASS_DROPS_LOW_BOOST,   // records below -0.5 bar are dropped after the first 21
    PASS_WAITS_FOR_MOVING,  // cut back to the last 100 records at 200 while the
                            // vehicle stands; stops after more than 100 records
                            // in a row below 3 % throttle once it moved
};

// Where "default.log" is written.
enum LogFolder {
    LOG_FOLDER_CURRENT_LOGS,       // the logs folder the dialogs last used
    LOG_FOLDER_PROGRAM_LOGS,       // always the "logs" folder beside the program
    LOG_FOLDER_CURRENT_DIRECTORY,  // the process's current directory
};

struct RecordingRelease {
    int recordLimit;    // stops once the log holds more records than this
    bool recordsFlags;  // flags := the frame's first 16-bit word; else 0
    PassRule passRule;
    bool stopsTimers;     // both timers are stopped during the recording
    int droppedMessages;  // window messages taken and dropped after the stream
    LogFolder logFolder;
};

const SerialRelease& SerialReleaseNow();
const IdentityRelease& IdentityReleaseNow();
const LiveFrameRelease& LiveFrameReleaseNow();
const BlockRelease& BlockReleaseNow();
const RecordingRelease& RecordingReleaseNow();
