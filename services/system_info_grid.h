#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_roots.h"

namespace tf {

// The number of rows below the header of the system-information grid.
inline constexpr size_t SystemInfoRowCount = 16;

// The files whose versions the grid shows (rows 5 to 7), in the program folder.
inline constexpr std::array<const char*, 3> VersionedProgramFiles = {"tandriflex", "libpellucor.so", "libsqx.so"};

struct SystemInfoSources {
    std::string ProgramFolder;  // with "/"
    std::string ExportFolder;
    SystemRoots Roots;
};

// The value column, rows 1 to 16 in order: date and time, system, its version, language, the three
// file versions, processors, physical memory total and free, heap free and its error code, page
// file, memory load, free address space, export folder. A failure ends the list at the rows filled
// so far and writes the step-log line "prefdlg" 1.
std::vector<std::string> SystemInfoValues(const SystemInfoSources& sources);

// KB rounded to at most 8 significant digits, with Separator between groups of three, + " kBytes".
std::string MemoryKBytesText(uint64_t kb, char separator);

// The grid as an HTML page: a table whose first row is the header; every cell is escaped.
using GridRow = std::array<std::string, 2>;
std::string SystemGridHtml(const std::vector<GridRow>& rows);

// The file name the grid is saved under.
inline constexpr const char* SystemGridFileName = "Debug_Tandriflex.html";

}  // namespace tf
