/*
 * Finds the preset file for a language and mask kind and reads its mask groups, where each INI
 * section is a group and its numbered keys are the masks.
 */
#include "app/job/presets.h"

#include "services/inifile.h"
#include "services/language.h"

namespace tf {

namespace {

std::vector<std::string> GroupMasks(const IniFile& ini, const std::string& group) {
    std::vector<std::string> masks;
    if (!ini.SectionExists(group))
        return masks;
    // The keys are bare numbers, hence the empty prefix; a missing Count reads as 1.
    for (const int32_t n : ini.NumberedKeys(group, "", ini.ReadInteger(group, "Count", 1)))
        masks.push_back(ini.ReadString(group, std::to_string(n), ""));
    return masks;
}

}  // namespace

// Joined without a separator, so the program folder must end in "/".
std::string PresetFolder(const std::string& programFolder) { return programFolder + "extensions/"; }

std::string PresetFileName(const std::string& presetFolder, int language, bool wildcards) {
    const std::string prefix = language == LangGerman ? "DE_" : "EN_";
    // German with wildcards gives "DE_WILD.def"; any language but German takes "EN_".
    return presetFolder + prefix + (wildcards ? "WILD.def" : "REGEX.def");
}

std::string PresetAllCaption(int language) { return language == LangGerman ? "ALLE" : "ALL"; }

// Accepts both captions, whatever the current language.
bool IsWholeGroupCaption(std::string_view caption) { return caption == "ALL" || caption == "ALLE"; }

std::vector<std::string> ReadPresetGroup(const std::string& fileName, const std::string& group) {
    return GroupMasks(IniFile(fileName), group);
}

std::vector<PresetGroup> ReadPresetGroups(const std::string& fileName) {
    const IniFile ini(fileName);
    std::vector<PresetGroup> groups;
    for (const auto& name : ini.ReadSections())
        groups.push_back(PresetGroup{name, GroupMasks(ini, name)});
    return groups;
}

}  // namespace tf
