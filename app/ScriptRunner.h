#pragma once
// ScriptRunner: carries out a launcher script on a stage, in simulated time.
//
//   key NAME          key-down event (engine key code), a frame, key-up
//                     (lumoKeyUp with the Android key code), a frame
//   key NAME down|up  only one half of that, then a frame
//   hold NAME S       key-down, auto-repeated key-downs after 0.4 s and then
//                     every 0.05 s, a long press at 0.8 s for OK, Enter and
//                     Menu, then the key-up after S seconds
//   wait S            S seconds of frames
//   host JSON         lumoHostMessage(JSON), then a frame
//   type TEXT         TextInputBox::insertText(TEXT), as the window's text
//                     input does, then a frame; no box with the keyboard
//                     is an error
//   background        Application::enterBackground(), then a frame
//   foreground        Application::enterForeground(), then a frame
//   touch X Y         a touch beginning and ending at design point (X, Y),
//                     then a frame
//   shot FILE         the stage draws the frame and writes FILE
//   dump FILE         the running scene's node tree as JSON
//
// A file that cannot be written ends the run with ScriptError
// "SCRIPT:LINE: message".

#include <ostream>
#include <string>

#include "app/Script.h"
#include "app/ScriptKeys.h"
#include "app/ScriptStage.h"

namespace lumo {

class ScriptRunner {
public:
    static constexpr double kFirstRepeatSeconds = 0.4;
    static constexpr double kRepeatSeconds = 0.05;
    static constexpr double kLongPressSeconds = 0.8;

    // `scriptName` names the script in error messages; each written file is
    // reported on `report` when given.
    ScriptRunner(ScriptStage& stage, std::string scriptName, std::ostream* report = nullptr);

    void run(const Script& script);
    void run(const ScriptCommand& command);

private:
    void press(const ScriptKey& key);
    void release(const ScriptKey& key);
    void hold(const ScriptKey& key, double seconds);
    void wait(double seconds);
    void type(const ScriptCommand& command);
    void lifecycle(bool foreground);
    void touch(float x, float y);
    void shot(const ScriptCommand& command);
    void dump(const ScriptCommand& command);
    ScriptKey keyOf(const ScriptCommand& command) const;
    [[noreturn]] void fail(const ScriptCommand& command, const std::string& message) const;
    static int framesIn(double seconds);

    ScriptStage& stage_;
    std::string scriptName_;
    std::ostream* report_;
};

}  // namespace lumo
