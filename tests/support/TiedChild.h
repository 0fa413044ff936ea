#pragma once
// A helper process (a private dbus-daemon, a python-dbusmock service) that
// ends with the test that started it: it is started through util-linux's
// setpriv with a parent-death signal, so a test that crashes, times out or is
// killed leaves nothing running behind it. The pid is the program's own
// (setpriv execs it), so it is stopped and waited for as before.
#include <spawn.h>

#include <vector>

inline int spawnTiedToTest(pid_t* pid, const char* program, const posix_spawn_file_actions_t* actions,
                           char* const argv[], char* const envp[]) {
    static const char* const kSetpriv = "/usr/bin/setpriv";
    std::vector<char*> args{const_cast<char*>(kSetpriv), const_cast<char*>("--pdeathsig"), const_cast<char*>("KILL"),
                            const_cast<char*>("--"), const_cast<char*>(program)};
    for (char* const* arg = argv + 1; *arg; ++arg) args.push_back(*arg);
    args.push_back(nullptr);
    return posix_spawn(pid, kSetpriv, actions, nullptr, args.data(), envp);
}
