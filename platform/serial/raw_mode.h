// Inside the serial layer: puts a terminal into raw mode, for the pseudo-terminal
// that stands in for a device. serial.cpp holds every use of the terminal settings.
#pragma once

namespace plat {

// Raw, 8 data bits, no echo, no flow control, reads never wait. 1 or 0.
int MakeTerminalRaw(int fd);

}  // namespace plat
