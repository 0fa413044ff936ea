/*
 * Splits a command line into words and runs such a word list as a child process, keeping its pid
 * in running_. A successful spawn adds the pid; reapFinished and waitFor take it out again once
 * the child is collected or about to be. Since collected pids leave the list, waitpid is not later
 * called on a number the system may have given to another process.
 */
#include "host/desktop/ProcessSpawner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace desktop {

std::optional<std::vector<std::string>> ProcessSpawner::splitCommandLine(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && i + 1 < text.size()) {
                word += text[++i];
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            // Opening a quote already starts a word, so an empty pair of quotes yields an empty
            // argument instead of vanishing.
            inWord = true;
        } else if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
            inWord = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is emptied before the next word
            // begins.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote) return std::nullopt;
    if (inWord) words.push_back(std::move(word));
    return words;
}

pid_t ProcessSpawner::spawn(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "empty command line";
        return -1;
    }
    // These pointers borrow the strings in argv, which must stay unchanged until posix_spawnp
    // returns; the null entry marks the end.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is built from rc and not from
    // errno.
    if (rc != 0) {
        error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    running_.push_back(pid);
    return pid;
}

void ProcessSpawner::reapFinished() {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      pid_t r = waitpid(pid, &status, WNOHANG);
                                      // A result of 0 means still running and keeps the pid.
                                      // ECHILD means there is no such child to collect, so the pid
                                      // is dropped instead of being polled on every call.
                                      return r == pid || (r < 0 && errno == ECHILD);
                                  }),
                   running_.end());
}

int ProcessSpawner::waitFor(pid_t pid) {
    auto it = std::find(running_.begin(), running_.end(), pid);
    if (it == running_.end()) return -1;
    running_.erase(it);
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r != pid) return -1;
    // A program ended by a signal has no exit status and gives -1, the same answer as an unknown
    // pid.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace desktop
