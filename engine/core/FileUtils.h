#pragma once
// FileUtils: the resource search path and whole-file reading and writing.
//
// A bare name ("bg.jpg", "localLanguage/strings.xml") is looked for in each
// search directory in order; the first hit wins. The package's own resource
// directory comes first; the launcher appends the host's files directory and
// its "/wallpaper" sub-directory after it.
//
// Names that come from outside (host messages, the web service) must resolve
// only inside the search paths: fullPathForResourceName refuses absolute
// names and any name with a ".." component. fullPathForFilename also accepts
// an absolute path to an existing file (the host hands out icon paths).

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Appends a directory to the search path (or puts it first, with front).
    // A directory already listed is not listed twice.
    void addSearchPath(const std::string& directory, bool front = false);
    void setSearchPaths(const std::vector<std::string>& directories);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of an existing file, or "" when nothing matches. Accepts
    // absolute paths of existing files as they are.
    std::string fullPathForFilename(const std::string& name) const;
    // Like fullPathForFilename, but only inside the search paths: absolute
    // names and names with a ".." component answer "".
    std::string fullPathForResourceName(const std::string& name) const;
    // True for a name that stays inside a directory: not absolute, no ".."
    // component, not empty.
    static bool isSafeRelativeName(const std::string& name);

    bool isFileExist(const std::string& nameOrPath) const;
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;  // with parents
    bool removeFile(const std::string& path) const;

    // Whole file contents; nullopt when it cannot be read.
    std::optional<std::string> getStringFromFile(const std::string& nameOrPath) const;
    // Writes through a temporary file and a rename, so a crash never leaves a
    // half-written file under the name. Through a symbolic link the file it
    // names is written (the temporary beside it), never the link itself;
    // false, and nothing written, when the name is (or leads to) anything
    // but a regular file or a name not there yet.
    bool writeStringToFile(const std::string& data, const std::string& path) const;
    // The file a write to `path` must replace and create its temporary
    // beside: the end of a chain of links (which need not exist yet). False
    // for a loop of links or anything but a regular file. Every writer that
    // renames a temporary into place asks this first.
    static bool writeTargetFor(const std::string& path, std::string& target);
    // Removes the temporary files that writers of `path` killed before their
    // rename left behind (those of processes that are gone); answers how many.
    int removeStaleTemporaries(const std::string& path) const;
    // The same for every file of `folder` (TemporaryFile's names).
    int removeStaleTemporariesIn(const std::string& folder) const;

private:
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
