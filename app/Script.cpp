/*
 * Turns script text into a list of ScriptCommands without carrying any of them out. `load` reads a
 * file and hands its text to `parse`, which cuts it into lines, strips comments and gives what is
 * left of a line to a LineParser. parseLine then takes words from that parser in order, chooses
 * the kind from the first one and fills the fields that kind uses. The first mistake is thrown as
 * a ScriptError, so a caller gets either the complete script or none of it.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ScriptKeys.h"

namespace lumo {

namespace {

// Touches are design points in the 1920 x 1080 frame.
constexpr double kDesignWidth = 1920;
constexpr double kDesignHeight = 1080;

// "\r" counts as blank because files are read in binary and getline removes only the "\n", so
// scripts with Windows line ends parse the same.
std::string trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// A plain decimal number ("12", "-0.5", ".25", "3."): an optional sign,
// digits with at most one point, nothing else (no hex, no exponent, no
// "inf" or "nan"). The whole word must be the number.
bool parseNumber(const std::string& word, double& out) {
    // The sign is taken off by hand because from_chars does not accept a "+". It is put back at
    // the end, and a second sign, as in "+-5", fails the scan below.
    const bool sign = !word.empty() && (word[0] == '+' || word[0] == '-');
    const char* begin = word.data() + (sign ? 1 : 0);
    const char* end = word.data() + word.size();
    size_t digits = 0, points = 0;
    for (const char* c = begin; c != end; ++c) {
        if (*c >= '0' && *c <= '9') {
            // Digits are counted apart from points so that "." or a lone "-" is refused, while the
            // second point of "1.2.3" already ends the scan.
            ++digits;
        } else if (*c != '.' || ++points > 1) {
            return false;
        }
    }
    if (digits == 0) return false;
    auto [ptr, ec] = std::from_chars(begin, end, out, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(out)) return false;
    if (word[0] == '-') out = -out;
    return true;
}

// A cursor over one line. word(), rest() and atEnd() all consume the same stream, so the order of
// calls decides what each one sees.
class LineParser {
public:
    LineParser(const std::string& fileName, int line, const std::string& text)
        : fileName_(fileName), line_(line), in_(text) {}

    // Gives "" at the end of the line. A missing argument thus reaches keyName() or seconds() as
    // an empty word and is reported there.
    std::string word() {
        std::string w;
        in_ >> w;
        return w;
    }
    std::string rest() {
        std::string r;
        std::getline(in_, r);
        return trim(r);
    }
    // Skips blanks before testing for the end. After "wait 1" in "wait 1 2" it stops at the "2",
    // which rest() can then quote in the message.
    bool atEnd() {
        in_ >> std::ws;
        return in_.eof();
    }
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(fileName_ + ":" + std::to_string(line_) + ": " + message);
    }
    double seconds(const std::string& word, const char* what) const {
        double value = 0;
        if (!parseNumber(word, value) || value < 0 || value > 24 * 3600) {
            fail(std::string("expected ") + what + " in seconds (0 to 86400), got \"" + word + "\"");
        }
        return value;
    }
    std::string keyName(const std::string& name) const {
        if (!Script::isKeyName(name)) {
            fail("unknown key \"" + name + "\" (use back, menu, up, down, left, right, ok or enter)");
        }
        return name;
    }

private:
    std::string fileName_;
    int line_;
    std::istringstream in_;
};

ScriptCommand parseLine(LineParser& p, int line) {
    // Wait only fills the slot: the branches below set the real kind or fail. The line number
    // travels with the command so that errors during the run can name it too.
    ScriptCommand c{ScriptCommand::Kind::Wait, "", 0, 0, 0, line};
    const std::string verb = p.word();
    if (verb == "key") {
        c.argument = p.keyName(p.word());
        // The phase is optional: "key ok" yields an empty word here and means a full press and
        // release.
        std::string phase = p.word();
        if (phase.empty()) {
            c.kind = ScriptCommand::Kind::Key;
        } else if (phase == "down") {
            c.kind = ScriptCommand::Kind::KeyDown;
        } else if (phase == "up") {
            c.kind = ScriptCommand::Kind::KeyUp;
        } else {
            p.fail("expected \"down\" or \"up\" after the key, got \"" + phase + "\"");
        }
    } else if (verb == "hold") {
        c.kind = ScriptCommand::Kind::Hold;
        c.argument = p.keyName(p.word());
        c.seconds = p.seconds(p.word(), "a duration");
    } else if (verb == "wait") {
        c.kind = ScriptCommand::Kind::Wait;
        c.seconds = p.seconds(p.word(), "a duration");
    } else if (verb == "host") {
        c.kind = ScriptCommand::Kind::Host;
        c.argument = p.rest();
        if (c.argument.empty()) p.fail("\"host\" needs a JSON message");
        return c;
    } else if (verb == "type") {
        // Everything after the verb is typed, "#" and inner spaces included.
        c.kind = ScriptCommand::Kind::Type;
        c.argument = p.rest();
        if (c.argument.empty()) p.fail("\"type\" needs the text to type");
        return c;
    } else if (verb == "background" || verb == "foreground") {
        c.kind = verb == "background" ? ScriptCommand::Kind::Background : ScriptCommand::Kind::Foreground;
    } else if (verb == "touch") {
        c.kind = ScriptCommand::Kind::Touch;
        double x = 0, y = 0;
        // Two declarators in one statement are evaluated left to right, so X is read before Y.
        // Calls placed in one argument list would have no such order.
        std::string wx = p.word(), wy = p.word();
        if (!parseNumber(wx, x) || !parseNumber(wy, y) || x < 0 || x > kDesignWidth || y < 0 || y > kDesignHeight) {
            p.fail("\"touch\" needs two numbers X Y inside the design frame (0 to 1920, 0 to 1080), got \"" + wx + " " +
                   wy + "\"");
        }
        c.x = static_cast<float>(x);
        c.y = static_cast<float>(y);
    } else if (verb == "shot" || verb == "dump") {
        c.kind = verb == "shot" ? ScriptCommand::Kind::Shot : ScriptCommand::Kind::Dump;
        // Takes the rest of the line, so a file name may hold inner spaces. Like "host" and
        // "type", this returns early because nothing is left for the check at the end.
        c.argument = p.rest();
        if (c.argument.empty()) p.fail("\"" + verb + "\" needs a file name");
        return c;
    } else {
        p.fail("unknown command \"" + verb + "\"");
    }
    if (!p.atEnd()) p.fail("unexpected text after \"" + verb + "\": \"" + p.rest() + "\"");
    return c;
}

}  // namespace

bool Script::isKeyName(const std::string& name) { return ScriptKeys::find(name).has_value(); }

Script Script::parse(const std::string& text, const std::string& fileName) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file.
        ++line;
        std::string content = trim(raw);
        // A "#" starts a comment, except inside a host message's JSON and
        // typed text.
        if (content.rfind("host", 0) != 0 && content.rfind("type", 0) != 0) {
            // Without a "#", find gives npos and substr keeps the whole line. "wait 1 # pause"
            // becomes "wait 1", and a line that is only a comment becomes empty and is skipped.
            content = trim(content.substr(0, content.find('#')));
        }
        if (content.empty()) continue;
        LineParser parser(fileName, line, content);
        script.commands_.push_back(parseLine(parser, line));
    }
    return script;
}

Script Script::load(const std::string& path) {
    std::error_code ec;
    // Checked first because on Linux opening a folder for reading can succeed, and it would then
    // pass for an empty script.
    if (std::filesystem::is_directory(path, ec)) throw ScriptError(path + ": is a folder, not a script file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path + ": cannot open the script file");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

}  // namespace lumo
