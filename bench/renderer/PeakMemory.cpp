/*
 * Resets and reads the kernel's own peak counter through /proc/self, keeping no state here.
 */
#include "PeakMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace RendererBenchmarks
{
bool ResetPeakResident()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    // The write is buffered, so a refusal by the kernel reaches the stream state only with this
    // flush.
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

double PeakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.starts_with("VmHWM:"))
        {
            std::istringstream fields(line.substr(6));
            double kibibytes = -1.0;
            fields >> kibibytes;
            // The field's kB are units of 1024 bytes, so 204800 becomes 200.0.
            return kibibytes < 0.0 ? -1.0 : kibibytes / 1024.0;
        }
    }
    return -1.0;
}
}  // namespace RendererBenchmarks
