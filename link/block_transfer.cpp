// Block transfers; see block_transfer.h. One table row per device block says how it
// travels; one upload and one download routine serve all five.
#include "link/block_transfer.h"

#include <algorithm>
#include <cstring>

#include "window_state/status_lines.h"
#include "window_state/ui_hooks.h"
#include "link/link_releases.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "link/serial_port.h"
#include "model/block_sums.h"
#include "platform/system/system.h"

namespace {

struct DeviceBlock {
    const char* uploadText;
    const char* downloadText;
    int size;
    uint8_t writeCommand;
    uint8_t readCommand;
    uint32_t* sum;
    uint32_t* sentSum;
    uint32_t pauseAfterUpload;
    uint32_t pauseAfterDownload;
    const void* (*wireImage)();           // the bytes to send, built from the model
    void (*store)(const uint8_t* image);  // a received image into the model
};

constexpr uint32_t PAUSE_BEFORE_UPLOAD = 100;

HeaderBlock sHeaderWire;
int16_t sFMapWire[MAP_CELLS];

int16_t WordAt(const uint8_t* bytes, int index) {
    int16_t word;
    std::memcpy(&word, bytes + 2 * index, 2);
    return word;
}

const void* HeaderWire() {
    BuildHeaderWireImage(&sHeaderWire);
    return &sHeaderWire;
}

const void* FMapWire() {
    BuildFMapWireImage(sFMapWire);
    return sFMapWire;
}

const void* EMapWire() { return gEMap; }
const void* MethMapWire() { return gMethMap; }
const void* SensorsWire() { return &gSensors; }

void StoreHeader(const uint8_t* image) {
    std::memcpy(&gHeader, image, sizeof gHeader);
    ComputeDerivedThresholds();
    gHeader.ACC_MAX = AccMaxFromWire(gHeader.ACC_MAX);
    gHeader.REV_DIV = RevDivFromWire(gHeader.REV_DIV);
    EnsureSettingDefaults();
}

void StoreFMap(const uint8_t* image) {
    for (int cell = 0; cell < MAP_CELLS; cell++) gFMap[cell] = FuelCellFromWire(WordAt(image, cell));
}

void StoreEMap(const uint8_t* image) { std::memcpy(gEMap, image, sizeof gEMap); }
void StoreMethMap(const uint8_t* image) { std::memcpy(gMethMap, image, sizeof gMethMap); }
void StoreSensors(const uint8_t* image) { std::memcpy(&gSensors, image, sizeof gSensors); }

const DeviceBlock kHeaderBlock = {
    "(uploading header...)", "(downloading header...)", sizeof(HeaderBlock), CMD_WRITE_HEADER,
    CMD_READ_HEADER, &gHeaderSum, &gHeaderSentSum, 300, 100, HeaderWire, StoreHeader};
const DeviceBlock kEMapBlock = {
    "(uploading e-map...)", "(downloading e-map...)", sizeof(EMap), CMD_WRITE_EMAP,
    CMD_READ_EMAP, &gEMapSum, &gEMapSentSum, 500, 100, EMapWire, StoreEMap};
const DeviceBlock kFMapBlock = {
    "(uploading f-map...)", "(downloading f-map...)", sizeof(FMap), CMD_WRITE_FMAP,
    CMD_READ_FMAP, &gFMapSum, &gFMapSentSum, 500, 0, FMapWire, StoreFMap};
const DeviceBlock kMethMapBlock = {
    "(uploading meth-map...)", "(downloading meth-map...)", sizeof(MethMap), CMD_WRITE_METHMAP,
    CMD_READ_METHMAP, &gMethMapSum, &gMethMapSentSum, 500, 0, MethMapWire, StoreMethMap};
const DeviceBlock kSensorsBlock = {
    "(uploading sensors...)", "(downloading sensors...)", sizeof(SensorsBlock), CMD_WRITE_SENSORS,
    CMD_READ_SENSORS, &gSensorsSum, &gSensorsSentSum, 500, 100, SensorsWire, StoreSensors};

// In the order of every transfer: settings, e-map, fuel map, meth-map, sensors.
const DeviceBlock* const kDeviceBlocks[] = {&kHeaderBlock, &kEMapBlock, &kFMapBlock, &kMethMapBlock,
                                            &kSensorsBlock};

bool IsMethMap(const DeviceBlock& block) {
    return &block == &kMethMapBlock;
}

// The meth-map of a release that has none takes no step; where its step only
// stands in, it sends nothing and reports success.
bool HasStep(const DeviceBlock& block) {
    return !IsMethMap(block) || BlockReleaseNow().methMap != METH_MAP_NONE;
}

// The block travels both ways: every block but a meth-map the unit does not take.
bool Travels(const DeviceBlock& block) {
    return !IsMethMap(block) || BlockReleaseNow().methMap == METH_MAP_SENT;
}

// One block request, an exchange of its own where the release opens the port for
// each.
int SendBlock(const DeviceBlock& block) {
    if (!Travels(block)) return 1;
    if (!BeginExchange()) return 0;
    int sent = SendBlockPacket(block.writeCommand, block.wireImage(), block.size);
    EndExchange();
    return sent;
}

// The sum recorded as sent is the one computed before the upload began.
int UploadBlock(const DeviceBlock& block) {
    SetStatusLine(STATUS_ACTIVITY_LINE, block.uploadText);
    plat::Sleep(PAUSE_BEFORE_UPLOAD);
    int sent = SendBlock(block);
    if (sent) *block.sentSum = *block.sum;
    plat::Sleep(block.pauseAfterUpload);
    SetStatusLine(STATUS_ACTIVITY_LINE, "");
    return sent;
}

// 1 when the block's reply came in full.
int ReadBlock(const DeviceBlock& block) {
    if (!BeginExchange()) return 0;
    int read = SendCommand(block.readCommand, 0) && ReceiveReply(block.size);
    EndExchange();
    return read;
}

// An erased image is a successful read that changes nothing.
void DownloadBlock(const DeviceBlock& block) {
    SetStatusLine(STATUS_ACTIVITY_LINE, block.downloadText);
    gConnected = 0;
    if (ReadBlock(block)) {
        if (!IsErasedImage(block.size)) block.store(gPacketBuffer);
        gConnected = 1;
    }
    if (block.pauseAfterDownload) plat::Sleep(block.pauseAfterDownload);
    SetStatusLine(STATUS_ACTIVITY_LINE, "");
}

// The release's pulse choices, never more than the table holds.
int PulseChoices() {
    return std::min(BlockReleaseNow().pulseChoices, REV_DIV_CHOICES);
}

}  // namespace

int16_t AccMaxToWire(int16_t accMax) {
    return Low16(accMax * 128);
}

int16_t AccMaxFromWire(int16_t word) {
    return static_cast<int16_t>(word / 128);
}

int16_t RevDivToWire(int16_t index) {
    return index >= 0 && index < PulseChoices() ? REV_DIV_WIRE_VALUES[index] : index;
}

int16_t RevDivFromWire(int16_t word) {
    for (int index = 0; index < PulseChoices(); index++)
        if (REV_DIV_WIRE_VALUES[index] == word) return static_cast<int16_t>(index);
    return word;
}

int16_t FuelCellToWire(int16_t percent) {
    return Low16((percent + 100) * 128);
}

int16_t FuelCellFromWire(int16_t word) {
    return static_cast<int16_t>(word / 128 - 100);
}

// The derived raw words are brought up to date in the model first.
void BuildHeaderWireImage(HeaderBlock* out) {
    ComputeDerivedThresholds();
    *out = gHeader;
    out->ACC_MAX = AccMaxToWire(gHeader.ACC_MAX);
    out->REV_DIV = RevDivToWire(gHeader.REV_DIV);
}

void BuildFMapWireImage(int16_t out[MAP_CELLS]) {
    for (int cell = 0; cell < MAP_CELLS; cell++) out[cell] = FuelCellToWire(gFMap[cell]);
}

int UploadHeader() { return UploadBlock(kHeaderBlock); }
int UploadEMap() { return UploadBlock(kEMapBlock); }
int UploadFMap() { return UploadBlock(kFMapBlock); }
int UploadMethMap() { return HasStep(kMethMapBlock) ? UploadBlock(kMethMapBlock) : 0; }
int UploadSensors() { return UploadBlock(kSensorsBlock); }

// A failed upload does not stop the others; its block stays marked as changed.
void UploadChangedBlocks() {
    ComputeBlockSums();
    for (const DeviceBlock* block : kDeviceBlocks)
        if (HasStep(*block) && *block->sum != *block->sentSum) UploadBlock(*block);
}

void UploadAllBlocks() {
    ComputeBlockSums();
    for (const DeviceBlock* block : kDeviceBlocks)
        if (HasStep(*block)) UploadBlock(*block);
}

void DownloadHeader() { DownloadBlock(kHeaderBlock); }
void DownloadEMap() { DownloadBlock(kEMapBlock); }
void DownloadFMap() { DownloadBlock(kFMapBlock); }
void DownloadMethMap() {
    if (Travels(kMethMapBlock)) DownloadBlock(kMethMapBlock);
}
void DownloadSensors() { DownloadBlock(kSensorsBlock); }

// Blocks read before a failing one stay in the model; nothing is refreshed then.
// The wastegate-duty map's last-sent sum is left alone.
void DownloadAllBlocks() {
    if (!gConnected) return;
    for (const DeviceBlock* block : kDeviceBlocks) {
        if (!Travels(*block)) continue;
        DownloadBlock(*block);
        if (!gConnected) return;
    }
    ComputeBlockSums();
    CallShowWholeModel();
    for (const DeviceBlock* block : kDeviceBlocks) *block->sentSum = *block->sum;
}
