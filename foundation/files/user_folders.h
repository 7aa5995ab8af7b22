#pragma once
// The user's special folders as the shell names them (CSIDL numbers), on
// Linux: application data is the XDG configuration folder, documents,
// pictures and the desktop are the XDG user folders, the common desktop
// does not exist.

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 0x0019;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_MYPICTURES = 0x0027;

// Room for a path and its terminator.
constexpr unsigned kSpecialFolderPathCapacity = 260;

// The folder with subPath (may be null or empty) appended into path, which
// holds kSpecialFolderPathCapacity units. With create set the folder and the
// appended path are created when missing; an existing one is left as it is.
// False when the folder is unknown, the result does not fit or a folder
// cannot be created.
bool getSpecialFolderPath(int csidl, const char16_t* subPath, char16_t* path, bool create);
