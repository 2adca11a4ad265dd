#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system_roots.h"

namespace tf {

// ---- Processor clock -----------------------------------------------------------------------

// The processor's clock in MHz: the rated maximum from sysfs (cpufreq cpuinfo_max_freq, else
// base_frequency), else the "cpu MHz" of proc/cpuinfo; -1 when none can be read.
// Reads files only; the process priority is never touched.
double MeasureCpuSpeed(const SystemRoots& roots = {});
// Rounded to 5 significant digits, shown with 3 decimals and thousands separators in the current
// number format + " MHz" (2394.12 in German: "2.394,100 MHz"); "n/a MHz" when unknown.
std::string GetCpuSpeedText(const SystemRoots& roots = {});
std::string CpuSpeedText(double mhz, char thousandSeparator, char decimalSeparator);

// ---- Memory --------------------------------------------------------------------------------

// Memory figures in KB, 64-bit: machines with more than 4 TiB and the 64-bit address space fit.
struct MemoryStatus {
    uint64_t MemoryLoad = 0;     // per cent of physical memory in use
    uint64_t TotalPhys = 0;      // MemTotal
    uint64_t AvailPhys = 0;      // MemAvailable (MemFree on kernels without it)
    uint64_t TotalPageFile = 0;  // commit limit: physical memory + swap
    uint64_t AvailPageFile = 0;  // available physical memory + free swap
    uint64_t TotalVirtual = 0;   // the program's address space
    uint64_t AvailVirtual = 0;   // of it not yet mapped (VmSize of proc/self/status)
};

// Figures that cannot be read are 0.
MemoryStatus ReadMemoryStatus(const SystemRoots& roots = {});

enum : int32_t {
    MemFieldLoad = 1,
    MemFieldTotalPhys = 2,
    MemFieldAvailPhys = 3,
    MemFieldTotalPageFile = 4,
    MemFieldAvailPageFile = 5,
    MemFieldTotalVirtual = 6,
    MemFieldAvailVirtual = 7,
};
// One figure of ReadMemoryStatus by its number; 0 for any other number.
uint64_t GetMemoryStatus(int32_t field, const SystemRoots& roots = {});

// ---- Processors ----------------------------------------------------------------------------

enum : int32_t {
    SysInfoPageSize = 1,
    SysInfoActiveProcessorMask = 2,  // the processors 0 to 63 this program may run on
    SysInfoProcessorCount = 3,
    SysInfoProcessorType = 4,  // 386, 486, 586 or 8664 (x86-64); 0 for other processors
    SysInfoAllocationGranularity = 5,
};
// Nothing for a field number not listed.
std::optional<int64_t> GetSystemInfoValue(int32_t field, const SystemRoots& roots = {});

// The processors online (sys/devices/system/cpu/online), at least 1.
int32_t GetProcessorCount(const SystemRoots& roots = {});
// How many processors a kernel CPU list such as "0-3,8" names; 0 when the list is not one.
int32_t CountCpuList(std::string_view list);

}  // namespace tf
