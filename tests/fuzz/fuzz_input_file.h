// Fuzz targets whose reader takes a path: the input is written to one file in the
// temporary folder, rewritten for every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

inline const std::string& FuzzInputPath(const char* name) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(std::random_device{}())))
            .string();
    return path;
}

inline const char* WriteFuzzInput(const char* name, const uint8_t* data, size_t size) {
    const std::string& path = FuzzInputPath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return path.c_str();
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path.c_str();
}
