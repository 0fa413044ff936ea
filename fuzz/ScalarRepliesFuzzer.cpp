// Replies read as numbers, booleans and lists: the time, the Wi-Fi status,
// the yes/no questions, and the splitting used for lists and release notes.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input = fuzz::text(data, size);
    fuzz::inputChannel().reply = input;
    PlatformInterface* p = PlatformInterface::getInstance();
    p->getAndroidTime();
    p->getWifiStatus();
    p->getBootStart();
    p->isPackageInstalled("fuzz");
    p->stringSplit(input, ",");
    p->stringSplit(input, "\r\n");
    if (size > 2) {  // a separator taken from the input itself
        p->stringSplit(input.substr(2), input.substr(0, 2));
    }
    return 0;
}
