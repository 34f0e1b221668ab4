// The process's peak resident memory, resettable so that one process can measure several cases.
#pragma once

namespace RendererBenchmarks
{
// Lowers the recorded peak to what is resident now (Linux: "5" into /proc/self/clear_refs).
// False when the kernel refuses.
bool ResetPeakResident();
// The peak resident size since start or the last reset (VmHWM of /proc/self/status), in MiB;
// negative when it cannot be read.
double PeakResidentMegabytes();
}  // namespace RendererBenchmarks
