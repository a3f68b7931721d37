// Folder stores and path splitting; see paths.h.
#include "app/paths.h"

#include <cstdio>
#include <cstring>

#include "platform/system/system.h"

char gMapsFolder[PATH_STORE_SIZE];
char gSettingsFolder[PATH_STORE_SIZE];
char gLogsFolder[PATH_STORE_SIZE];
char gFirmwareFolder[PATH_STORE_SIZE];
char gProfilePath[PATH_STORE_SIZE];
char gProfileName[PATH_STORE_SIZE];

namespace {

void CopyCut(char* out, const char* from, size_t length) {
    if (length >= PATH_STORE_SIZE) length = PATH_STORE_SIZE - 1;
    std::memcpy(out, from, length);
    out[length] = '\0';
}

// 1 when the folder and the name fit the store; else the store is left empty.
int JoinFolder(char* store, const char* folder, const char* name) {
    int n = std::snprintf(store, PATH_STORE_SIZE, "%s%s%c", folder, name, plat::PATH_SEPARATOR);
    if (n >= 0 && n < PATH_STORE_SIZE) return 1;
    store[0] = '\0';
    return 0;
}

}  // namespace

int SplitPath(const char* path, char* folderOut, char* nameOut) {
    if (!path) return 0;
    const char* last = std::strrchr(path, plat::PATH_SEPARATOR);
    int written = 0;
    if (folderOut) {
        CopyCut(folderOut, path, last ? static_cast<size_t>(last - path) : 0);
        written++;
    }
    if (nameOut) {
        const char* name = last ? last + 1 : path;
        CopyCut(nameOut, name, std::strlen(name));
        written++;
    }
    return written;
}

// The folders sit beside the program: its folder with its separator, so that a
// short folder ("." or "/") still names that folder. (A folder of three characters
// or fewer went without a separator where a drive root was "C:"; here it would make
// "./maps/" into ".maps/".) A program path too long for the stores gives empty
// folders: the dialogs then open where the platform chooses, and nothing is written
// past a store.
int SetProgramFolders(const char* programPath) {
    char folder[PATH_STORE_SIZE];
    SplitPath(programPath, folder, nullptr);
    bool hasSeparator = programPath && std::strchr(programPath, plat::PATH_SEPARATOR);
    size_t length = std::strlen(folder);
    if (hasSeparator && length + 1 < PATH_STORE_SIZE) {
        folder[length] = plat::PATH_SEPARATOR;
        folder[length + 1] = '\0';
    }
    int ok = JoinFolder(gMapsFolder, folder, "maps");
    ok &= JoinFolder(gSettingsFolder, folder, "settings");
    ok &= JoinFolder(gLogsFolder, folder, "logs");
    ok &= JoinFolder(gFirmwareFolder, folder, "firmware");
    return ok;
}
