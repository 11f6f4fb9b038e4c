// The resource compiler's front end and its output: any bytes as a resource script. A script
// either compiles, and its tables are written out, or is refused with a ScriptError; anything
// else (a crash, another exception) is a fault.
#include <fstream>

#include "rc/rc_output.h"
#include "rc/rc_parser.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path script = ScratchFolder() / "fuzz.rc";
    std::ofstream(script, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    try {
        starlume::rc::GenerateCpp(starlume::rc::CompileScript(script), "fuzz.rc");
    } catch (const starlume::rc::ScriptError&) {
    }
    return 0;
}
