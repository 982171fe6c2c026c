// libFuzzer's entry point, handing every input to the target's body.
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzOne(data, size);
}
