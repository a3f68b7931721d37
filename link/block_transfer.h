// Block transfers: reading the five device blocks from the unit and writing each
// back when its byte sum shows it changed, with the wire forms of the two blocks
// that differ on the wire from the model.
#pragma once

#include <cstdint>

#include "model/calibration.h"

constexpr int REV_DIV_CHOICES = 11;

// What the unit receives for each "Pulses per revolution" choice; "64" goes out as
// 64 like "32", so a unit value of 64 always reads back as index 8.
constexpr int16_t REV_DIV_WIRE_VALUES[REV_DIV_CHOICES] = {1, 2, 4, 6, 8, 12, 16, 32, 64, 64, 116};

// ACC_MAX x 128, kept to 16 bits; back: the signed word / 128, truncated.
int16_t AccMaxToWire(int16_t accMax);
int16_t AccMaxFromWire(int16_t word);

// REV_DIV_WIRE_VALUES[index] for the release's choices (0..10, or 0..6 in 3.01 and
// 2.06); an index without a choice (kept from a download that matched no entry, or
// read from a profile) goes out as its own value, so the unit gets back what it
// gave. Back: the first choice whose value equals the word, or the word itself when
// none does.
int16_t RevDivToWire(int16_t index);
int16_t RevDivFromWire(int16_t word);

// Fuel-correction cell v as ((v + 100) x 128) mod 65,536; back: word / 128 - 100.
int16_t FuelCellToWire(int16_t percent);
int16_t FuelCellFromWire(int16_t word);

// The wire images of the two converted blocks, built from the model as it stands.
void BuildHeaderWireImage(HeaderBlock* out);
void BuildFMapWireImage(int16_t out[MAP_CELLS]);

// Each writes one block: 1 when every byte of the request was written (its current
// sum then counts as sent), else 0. Where the release opens the port for each
// exchange, each block is one. The meth-map step of a release whose unit takes no
// meth-map sends nothing and gives 1; a release without a meth-map has no step (0).
int UploadHeader();
int UploadEMap();
int UploadFMap();
int UploadMethMap();
int UploadSensors();

// Computes every block sum and uploads each block whose sum differs from the one
// last sent, in the order settings, e-map, fuel map, meth-map, sensors.
void UploadChangedBlocks();

// "Upload maps": computes every block sum, then uploads every block of the release,
// changed or not, in the same order.
void UploadAllBlocks();

// Each reads one block into the model; the outcome is left in gConnected. The
// meth-map is read only where the release's unit takes it (else nothing happens).
void DownloadHeader();
void DownloadEMap();
void DownloadFMap();
void DownloadMethMap();
void DownloadSensors();

// With gConnected set: reads all five blocks (the release's), stopping at the first
// failure; when all came, refreshes the setting pages and marks every block as sent.
// Also "Download maps".
void DownloadAllBlocks();
