#pragma once
// DesktopEntryFiles: reading the freedesktop desktop entries without ever
// waiting on the file system's odd corners. The "applications" folder of
// each XDG data directory (the user's first) is walked, sub-folders too
// (their names joined with "-" into the id, as the menu specification says);
// the first file with an id wins, also when it hides the entry. Only regular
// files of at most kMaxBytes are read: a FIFO, device or socket named
// "x.desktop" is skipped, never opened for reading in a way that could block.
//
// Each entry is parsed by GIO from the text read (GDesktopAppInfo from a key
// file), so names are localised and Exec/TryExec checked as GIO does.

#include <gio/gdesktopappinfo.h>

#include <string>
#include <vector>

namespace linux {

struct DesktopEntryFile {
    std::string id;                   // "org.example.Player.desktop"
    std::string path;                 // the file read
    GDesktopAppInfo* info = nullptr;  // owned; null when the entry is not valid here
    bool hidden = false;              // Hidden=true: masks later ones, never shown
};

class DesktopEntryFiles {
public:
    static constexpr long kMaxBytes = 256 * 1024;
    static constexpr int kMaxDepth = 4;

    // The "applications" folders of the current XDG data directories, user first.
    static std::vector<std::string> folders();
    // Every entry of `folders`, one per id, in the folders' precedence.
    static std::vector<DesktopEntryFile> readAll(const std::vector<std::string>& folders);
    // One entry file, read as readAll reads it; info null when it is not a
    // regular, valid entry (any more).
    static GDesktopAppInfo* load(const std::string& path);
    static void release(std::vector<DesktopEntryFile>& entries);
    // The file's bytes when it is a regular file of at most `maxBytes`; false otherwise.
    static bool readRegularFile(const std::string& path, long maxBytes, std::string& text);
};

}  // namespace linux
