// Paths that name no regular file, for the readers: a FIFO, a folder and a device.
// A reader that opens the FIFO would wait for a writer without end; the guard lets a
// writer come and go after some seconds, so such a reader ends (seeing an empty
// file) instead of hanging the test.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

// The FIFO, the folder and the device, made in the temporary folder where needed.
inline std::vector<std::string> PathsOfNoRegularFile(const TempDir& dir) {
    std::string fifo = dir.File("fifo"), folder = dir.File("folder");
    mkfifo(fifo.c_str(), 0644);
    std::filesystem::create_directory(folder);
    return {fifo, folder, "/dev/null"};
}

// Runs the read; should it still wait on a FIFO after five seconds, a writer opens
// and closes the FIFO until it is done.
inline void ReadGuarded(const std::string& path, const std::function<void()>& read) {
    std::atomic<bool> done{false};
    std::thread guard([&] {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!done) {
            int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    read();
    done = true;
    guard.join();
}
