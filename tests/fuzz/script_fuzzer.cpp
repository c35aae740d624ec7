// Fuzzes the script reader: any text gives a script or one clear error with its line.
#include <cstdint>
#include <string>

#include "platform/app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const tl::Script script = tl::parse_script(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
        for (const tl::ScriptCommand& c : script.commands)
            if (c.line < 1 || c.seconds < 0 || c.frames < 0) __builtin_trap();
    } catch (const tl::ScriptError& e) {
        if (e.line() < 1 || e.exit_code() != 2) __builtin_trap();
    }
    return 0;
}
