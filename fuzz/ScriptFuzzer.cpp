// Launcher scripts: any text through the parser, which checks every line
// before a run. Bad text must end in ScriptError, never in a crash or in
// undefined behaviour (numbers out of range, say).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        lumo::Script::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const lumo::ScriptError&) {}
    return 0;
}
