#pragma once
// TemporaryFile: a new file written beside a target and renamed over it once
// complete, so a reader of the target never sees half a file and a crash or
// a full disk leaves the old one.
//
//   engine::TemporaryFile out(path);
//   if (!out.isOpen()) return fail(out.error());
//   ... write to out.stream() (or out.fd()) ...
//   if (!out.commit()) return fail(out.error());   // flushed, closed, renamed
//
// The temporary is created exclusively and without following links (O_EXCL,
// O_NOFOLLOW): a name placed there in advance, a link to some other file or
// another writer's temporary is never written through. Its name is the
// target's with ".tmp<pid>.<n>", so FileUtils::removeStaleTemporaries can
// tell the leftovers of a process that is gone. The target is the file a
// link at `path` names (FileUtils::writeTargetFor): the link itself stays.
// Not committed, the temporary is removed by the destructor.

#include <cstdio>
#include <string>

namespace engine {

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // A stdio stream on the file, made on the first call; nullptr when it
    // cannot be.
    std::FILE* stream();
    const std::string& path() const { return temp_; }
    const std::string& target() const { return target_; }
    // Why opening or committing failed.
    const std::string& error() const { return error_; }

    // Flushes the data to the disk, closes the file (a failed close, such
    // as a full disk's, fails the commit) and renames it over the target.
    // False, and the temporary removed, on any failure.
    bool commit();

private:
    bool close();
    void discard();

    std::string target_;
    std::string temp_;
    std::string error_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
};

}  // namespace engine
