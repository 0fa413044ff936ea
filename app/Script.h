#pragma once
// A launcher script: one command a line, "#" starts a comment.
//
//   key NAME            press and release a remote key
//   key NAME down|up    only press, or only release
//   hold NAME SECONDS   press, auto-repeat while held, then release
//   wait SECONDS        let simulated time pass
//   host JSON           a host message, as the host would send it
//   type TEXT           TEXT typed into the text box that has the keyboard
//   background          the host goes to the background
//   foreground          the host comes back to the foreground
//   touch X Y           a tap at design coordinates
//   shot FILE.png       screenshot of the current frame
//   dump FILE.json      the node tree as JSON
//
// NAME is one of back menu up down left right ok enter. Parsing checks every
// line before anything runs, so a bad line never leaves a run half done.

#include <stdexcept>
#include <string>
#include <vector>

namespace lumo {

struct ScriptCommand {
    enum class Kind { Key, KeyDown, KeyUp, Hold, Wait, Host, Type, Background, Foreground, Touch, Shot, Dump };
    Kind kind;
    std::string argument;  // key name, JSON text, typed text or file name
    double seconds = 0;    // hold, wait
    float x = 0, y = 0;    // touch
    int line = 0;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Script {
public:
    // Throws ScriptError "FILE:LINE: message" for the first bad line.
    static Script parse(const std::string& text, const std::string& fileName);
    static Script load(const std::string& path);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // True for the key names the script language knows.
    static bool isKeyName(const std::string& name);

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace lumo
