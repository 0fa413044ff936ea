/*
 * Writes to an exclusively created neighbour of the target, then syncs, closes and renames it into
 * place. The constructor reports failure through error_ and a negative fd_, which commit() checks
 * first. A non-empty temp_ means a file that discard() still has to unlink, so both failure and
 * success end by clearing it.
 */
#include "engine/core/TemporaryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/FileUtils.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Syncs a directory so that a rename inside it survives a power cut.
void syncDirectory(const fs::path& directory) {
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& path) {
    if (!FileUtils::writeTargetFor(path, target_)) {
        error_ = "cannot write " + path + ": not a file that can be replaced";
        return;
    }
    // Unique to this process and call, so concurrent writers never share
    // one; a name left by an earlier process with the same id is passed over.
    static std::atomic<unsigned> counter{0};
    // Only a taken name is worth another try; other errors would repeat. For target "a.db" and
    // process 42 the names run "a.db.tmp42.0", "a.db.tmp42.1" and so on.
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        temp_ = target_ + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = "cannot create " + temp_ + ": " + std::strerror(errno);
        // Nothing was created under this name, so discard() must not unlink it.
        temp_.clear();
    }
}

TemporaryFile::~TemporaryFile() { discard(); }

std::FILE* TemporaryFile::stream() {
    if (!stream_ && fd_ >= 0) stream_ = ::fdopen(fd_, "wb");
    return stream_;
}

bool TemporaryFile::close() {
    int failure = 0;  // the first step's errno
    auto step = [&failure](bool ok) {
        if (!ok && failure == 0) failure = errno ? errno : EIO;
    };
    if (stream_) {
        // Flushed first, since fsync covers only what has left the stdio buffer. Later steps run
        // even after a failure, and fclose also closes fd_.
        step(std::fflush(stream_) == 0);
        step(::fsync(fd_) == 0);
        step(std::fclose(stream_) == 0);
    } else if (fd_ >= 0) {
        step(::fsync(fd_) == 0);
        step(::close(fd_) == 0);
    }
    stream_ = nullptr;
    fd_ = -1;
    errno = failure;
    return failure == 0;
}

void TemporaryFile::discard() {
    close();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool TemporaryFile::commit() {
    if (fd_ < 0) {
        if (error_.empty()) error_ = "cannot write " + target_ + ": no temporary file";
        return false;
    }
    if (!close()) {
        error_ = "cannot write " + temp_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = "cannot move " + temp_ + " to " + target_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    // The name is gone after the rename; cleared so the destructor does not unlink it.
    temp_.clear();
    syncDirectory(fs::path(target_).parent_path());
    return true;
}

}  // namespace engine
