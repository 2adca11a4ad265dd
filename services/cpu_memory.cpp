/*
 * Turns the text of proc and sysfs files, plus a few system calls, into processor and memory
 * figures. ReadSystemFile supplies the text under the given roots, and small strict parsers answer
 * with an empty optional when it is not what they expect. The public functions then try their next
 * source or settle for a fallback such as 0, 1 or -1. No figure is cached here, so a later call
 * reads its sources again.
 */
#include "services/cpu_memory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "services/format_settings.h"

namespace tf {

namespace {

// The result is a view into the caller's text and lives only as long as that text does.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A whole unsigned number, nothing else.
std::optional<uint64_t> ParseUnsigned(std::string_view s) {
    s = Trim(s);
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check refuses trailing text, so "12 MHz" gives nothing; an empty text, a minus sign
    // or a number beyond 64 bits already fails in ec.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return value;
}

// from_chars: the C library's strtod would follow the decimal point of the user's locale.
std::optional<double> ParsePositiveDouble(std::string_view s) {
    s = Trim(s);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also accepts "inf" and "nan", hence the finite test.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<double> SysfsKHzAsMHz(const SystemRoots& roots, std::string_view file) {
    const auto text = ReadSystemFile(roots, file);
    if (!text)
        return std::nullopt;
    const auto khz = ParseUnsigned(*text);
    // A clock of 0 counts as unreadable, so that the caller goes on to its next source.
    if (!khz || *khz == 0)
        return std::nullopt;
    return static_cast<double>(*khz) / 1000.0;
}

std::optional<double> CpuinfoMHz(const SystemRoots& roots) {
    const auto text = ReadSystemFile(roots, "proc/cpuinfo");
    if (!text)
        return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const size_t eol = rest.find('\n');
        const std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        const size_t colon = line.find(':');
        // The first "cpu MHz" line decides, even when its number does not parse; the lines of
        // later processors are not consulted.
        if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == "cpu MHz")
            return ParsePositiveDouble(line.substr(colon + 1));
    }
    return std::nullopt;
}

// "Key:   1234 kB" lines of meminfo and status files, in KB.
std::map<std::string, uint64_t, std::less<>> ParseKbFigures(std::string_view text) {
    std::map<std::string, uint64_t, std::less<>> figures;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view value = Trim(line.substr(colon + 1));
        // Figures without the unit are taken as well. The blank left in front of a removed "kB" is
        // trimmed by ParseUnsigned.
        if (value.size() >= 2 && value.substr(value.size() - 2) == "kB")
            value = value.substr(0, value.size() - 2);
        // Lines whose value is not a whole number are skipped; of a repeated key, emplace keeps
        // the first figure.
        if (const auto n = ParseUnsigned(value))
            figures.emplace(std::string(Trim(line.substr(0, colon))), *n);
    }
    return figures;
}

uint64_t AddressSpaceKB() {
    rlimit limit{};
    // A soft limit set on the process, given in bytes, takes the place of the full address space.
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<uint64_t>(limit.rlim_cur) / 1024;
    // The user part of the address space: 128 TiB with 64-bit pointers, 3 GiB with 32-bit ones.
    return sizeof(void*) == 8 ? (uint64_t{1} << 47) / 1024 : (uint64_t{3} << 30) / 1024;
}

int64_t ProcessorType() {
#if defined(__x86_64__)
    return 8664;
#elif defined(__i386__)
    return 586;
#else
    return 0;
#endif
}

int64_t AffinityMask() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return 0;
    // Processor N sets bit N, so processors 0 and 2 give 5. Processor 63 lands in the sign bit and
    // makes the returned number negative.
    uint64_t mask = 0;
    for (int cpu = 0; cpu < 64; ++cpu)
        if (CPU_ISSET(cpu, &set))
            mask |= uint64_t{1} << cpu;
    return static_cast<int64_t>(mask);
}

}  // namespace

// Each source is tried only when the one before gave nothing. Sysfs counts in kHz, so 2400000
// there becomes 2400. The helpers return positive numbers only, which keeps -1 free to mean
// unknown.
double MeasureCpuSpeed(const SystemRoots& roots) {
    if (const auto mhz = SysfsKHzAsMHz(roots, "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
        return *mhz;
    if (const auto mhz = SysfsKHzAsMHz(roots, "sys/devices/system/cpu/cpu0/cpufreq/base_frequency"))
        return *mhz;
    if (const auto mhz = CpuinfoMHz(roots))
        return *mhz;
    return -1;
}

std::string CpuSpeedText(double mhz, char thousandSeparator, char decimalSeparator) {
    // Catches the -1 of MeasureCpuSpeed; a clock of 0 still prints, as "0.000 MHz".
    if (!std::isfinite(mhz) || mhz < 0)
        return "n/a MHz";
    char buffer[64];
    // Five significant digits first, then three decimals: 2394.12 becomes 2394.100.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, mhz, std::chars_format::scientific, 4);
    // The scientific text has 4 digits after the first, so 2394.12 was written as 2.3941e+03 and
    // is read back as 2394.1. The detour is needed because the fixed form limits decimals, not
    // significant digits.
    double rounded = mhz;
    std::from_chars(buffer, r.ptr, rounded);
    r = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 3);
    const std::string_view fixed(buffer, static_cast<size_t>(r.ptr - buffer));
    const size_t point = fixed.find('.');
    const std::string_view digits = fixed.substr(0, point);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator precedes a digit when the count of digits from it to the end is a multiple
        // of three: in 2394 that is the 3. The test on i keeps one from leading a number such as
        // 239.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += thousandSeparator;
        text += digits[i];
    }
    if (point != std::string_view::npos)
        text += decimalSeparator + std::string(fixed.substr(point + 1));
    return text + " MHz";
}

std::string GetCpuSpeedText(const SystemRoots& roots) {
    if (MeasureCpuSpeed(roots) < 0)
        return "n/a MHz";
    const auto& format = CurrentFormat();
    return CpuSpeedText(MeasureCpuSpeed(roots), format.ThousandSeparator, format.DecimalSeparator);
}

MemoryStatus ReadMemoryStatus(const SystemRoots& roots) {
    MemoryStatus m;
    if (const auto text = ReadSystemFile(roots, "proc/meminfo")) {
        const auto f = ParseKbFigures(*text);
        const auto get = [&f](std::string_view key) -> std::optional<uint64_t> {
            const auto it = f.find(key);
            return it == f.end() ? std::nullopt : std::optional<uint64_t>(it->second);
        };
        m.TotalPhys = get("MemTotal").value_or(0);
        // Capping at TotalPhys keeps the unsigned subtraction below from wrapping around; without
        // MemTotal both figures are 0.
        m.AvailPhys = std::min(get("MemAvailable").value_or(get("MemFree").value_or(0)), m.TotalPhys);
        m.TotalPageFile = m.TotalPhys + get("SwapTotal").value_or(0);
        m.AvailPageFile = m.AvailPhys + get("SwapFree").value_or(0);
        // Guards the division. With 16000 KB in all and 4000 available the load is 12000 * 100 /
        // 16000 = 75, rounded down in other cases.
        if (m.TotalPhys > 0)
            m.MemoryLoad = (m.TotalPhys - m.AvailPhys) * 100 / m.TotalPhys;
    }
    m.TotalVirtual = AddressSpaceKB();
    if (const auto text = ReadSystemFile(roots, "proc/self/status")) {
        const auto f = ParseKbFigures(*text);
        // Without a VmSize line the figure stays 0, and a mapped size above the limit also gives 0
        // rather than a wrapped number.
        if (const auto it = f.find("VmSize"); it != f.end())
            m.AvailVirtual = m.TotalVirtual > it->second ? m.TotalVirtual - it->second : 0;
    }
    return m;
}

uint64_t GetMemoryStatus(int32_t field, const SystemRoots& roots) {
    // Refusing other numbers first saves reading the files, and leaves MemFieldAvailVirtual as the
    // one field that reaches the default below.
    if (field < MemFieldLoad || field > MemFieldAvailVirtual)
        return 0;
    const MemoryStatus m = ReadMemoryStatus(roots);
    switch (field) {
    case MemFieldLoad: return m.MemoryLoad;
    case MemFieldTotalPhys: return m.TotalPhys;
    case MemFieldAvailPhys: return m.AvailPhys;
    case MemFieldTotalPageFile: return m.TotalPageFile;
    case MemFieldAvailPageFile: return m.AvailPageFile;
    case MemFieldTotalVirtual: return m.TotalVirtual;
    default: return m.AvailVirtual;
    }
}

// Adds up the sizes of the comma-separated items: "0-3,8" gives 4 + 1 = 5. One bad item makes the
// whole list 0, and overlapping ranges are counted twice.
int32_t CountCpuList(std::string_view list) {
    list = Trim(list);
    if (list.empty())
        return 0;
    int64_t count = 0;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const size_t dash = item.find('-');
        const auto first = ParseUnsigned(item.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : ParseUnsigned(item.substr(dash + 1));
        // The order test must come before the subtraction, which is unsigned. Bounding the span
        // here, and the sum below, at 2^20 keeps huge numbers in the text from overflowing the
        // count.
        if (!first || !last || *last < *first || *last - *first >= (1u << 20))
            return 0;
        count += static_cast<int64_t>(*last - *first + 1);
        if (count > (1 << 20))
            return 0;
    }
    return static_cast<int32_t>(count);
}

int32_t GetProcessorCount(const SystemRoots& roots) {
    // A list that is missing or malformed, or that names no processor, leaves the answer to
    // sysconf.
    if (const auto text = ReadSystemFile(roots, "sys/devices/system/cpu/online"))
        if (const int32_t n = CountCpuList(*text); n > 0)
            return n;
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int32_t>(n) : 1;
}

std::optional<int64_t> GetSystemInfoValue(int32_t field, const SystemRoots& roots) {
    switch (field) {
    case SysInfoPageSize:
    case SysInfoAllocationGranularity: return static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
    case SysInfoActiveProcessorMask: return AffinityMask();
    case SysInfoProcessorCount: return GetProcessorCount(roots);
    case SysInfoProcessorType: return ProcessorType();
    default: return std::nullopt;
    }
}

}  // namespace tf
