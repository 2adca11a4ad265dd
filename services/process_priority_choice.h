#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/process_priority.h"

namespace tf {

// The choices of the preferences' priority list, in their order (item index 0 to 2).
inline constexpr std::array<const char*, 3> PriorityClassNames = {"IDLE_PRIORITY_CLASS", "NORMAL_PRIORITY_CLASS",
                                                                  "HIGH_PRIORITY_CLASS"};

// The nice value of a choice: idle 19, normal 0, high -5; nothing for any other text (real-time
// priority is not offered).
std::optional<int> NiceValueOfPriorityClass(const std::string& className);

// Sets the process priority for the chosen text and writes the outcome to the step log ("prefdlg"
// 6610 on success; 6612, and 6613 with the error number when there is one, on a refusal or an
// unknown text; 27882 when the call itself failed). True on success. Never throws.
bool ApplyProcessPriority(ProcessPriority& priority, const std::string& className);

// The priority the program's windows use; NiceProcessPriority until main sets another.
ProcessPriority& AppProcessPriority();
void SetAppProcessPriority(ProcessPriority* priority);

}  // namespace tf
