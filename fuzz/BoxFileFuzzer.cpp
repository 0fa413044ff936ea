// The box file and the box's state file: any text through their readers.
// Bad text must end in BoxFileError, never in a crash, a leak or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/common/BoxFileError.h"
#include "host/common/BoxFileReader.h"
#include "host/common/BoxState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        desktop::BoxFileReader::readText(text, "/fuzz/box.json");
    } catch (const desktop::BoxFileError&) {}
    try {
        desktop::BoxState state = desktop::BoxState::parse(text, "/fuzz/box-state.json");
        state.allocateNetworkId();
        (void)state.toJson();
    } catch (const desktop::BoxFileError&) {}
    return 0;
}
