#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tf {

// Ready-made masks shipped beside the program: one INI file per language and mask kind, one
// section per group (its name is the group's caption), "Count" and the masks under "1", "2", ...

// ProgramFolder + "extensions/".
std::string PresetFolder(const std::string& programFolder);
// "DE_WILD.def", "DE_REGEX.def" (language 1) or "EN_WILD.def", "EN_REGEX.def" (any other) in Folder.
std::string PresetFileName(const std::string& presetFolder, int language, bool wildcards);
// The item that adds a whole group: "ALLE" for language 1, else "ALL".
std::string PresetAllCaption(int language);
// True for "ALL" and "ALLE", exactly: a mask of that text stands for its whole group.
bool IsWholeGroupCaption(std::string_view caption);

struct PresetGroup {
    std::string Name;
    std::vector<std::string> Masks;
};

// The masks of a group: the keys 1 to its Count (default 1) that the group holds, in order.
// Empty for a missing file or group.
std::vector<std::string> ReadPresetGroup(const std::string& fileName, const std::string& group);
// Every group of the file in file order; none for a missing or unreadable file.
std::vector<PresetGroup> ReadPresetGroups(const std::string& fileName);

}  // namespace tf
