// The folder stores the file dialogs start in, the current profile's path and name,
// and the path splitter every caller uses.
#pragma once

constexpr int PATH_STORE_SIZE = 256;  // texts of at most 255 characters

extern char gMapsFolder[PATH_STORE_SIZE];
extern char gSettingsFolder[PATH_STORE_SIZE];
extern char gLogsFolder[PATH_STORE_SIZE];
extern char gFirmwareFolder[PATH_STORE_SIZE];
extern char gProfilePath[PATH_STORE_SIZE];
extern char gProfileName[PATH_STORE_SIZE];

// Splits a path at its last separator: the folder before it (without the
// separator; "" when there is none) and the name after it (the whole path when
// there is none). Either output may be none; each is cut to PATH_STORE_SIZE - 1
// characters. Returns the number of outputs written: 0 for no path.
int SplitPath(const char* path, char* folderOut, char* nameOut);

// Sets the four folder stores beside the program: its folder and separator ("" when
// the path has none) followed by "maps", "settings", "logs" and "firmware" and a
// separator. 0 when a store cannot hold its path (then it is "").
int SetProgramFolders(const char* programPath);
