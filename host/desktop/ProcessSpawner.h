#pragma once
// ProcessSpawner: starts an app's command line as a program of its own,
// without a shell: the text is split into words (whitespace separates them;
// single or double quotes keep spaces inside a word; a backslash outside
// single quotes takes the next character as it is), the first word is looked
// up on PATH, and the program runs in a session of its own with stdin from
// /dev/null, so it outlives the box and never reads the box's terminal.
//
// The box reaps the programs it started (reapFinished, every frame) so none
// is left as a zombie.

#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class ProcessSpawner {
public:
    // The words of a command line; none when a quote is left open.
    static std::optional<std::vector<std::string>> splitCommandLine(const std::string& text);

    // The child's process id, or -1 with a reason in `error`.
    pid_t spawn(const std::vector<std::string>& argv, std::string& error);
    // Collects the programs that have ended, without waiting.
    void reapFinished();
    // Waits for one program this spawner started; its exit status, or -1.
    int waitFor(pid_t pid);

private:
    std::vector<pid_t> running_;
};

}  // namespace desktop
