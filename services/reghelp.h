#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "services/reg_document.h"

namespace tf {

// The settings store that stands in for the registry: one file per root.
enum class RegRoot { CurrentUser };

// The program key and its two sub-keys.
inline constexpr const char* ProgramKey = "Software\\Morvantis Software\\Tandriflex";
inline constexpr const char* ExtensionsKey = "Software\\Morvantis Software\\Tandriflex\\Priorities\\Extensions";
inline constexpr const char* ValuesKey = "Software\\Morvantis Software\\Tandriflex\\Priorities\\Values";

// CurrentUser: $XDG_CONFIG_HOME (else ~/.config) + "/Morvantis Software/Tandriflex.reg".
// Looked up on every call; empty when there is no home folder at all.
std::string RegistryFileName(RegRoot root);

// The store read once for a group of reads and writes. Reads never fail: a missing value, a value
// of the other type or an unreadable file gives the caller's default. Commit writes the whole file
// atomically, only when something changed, and never over a file that exists but could not be read.
class RegSession {
public:
    explicit RegSession(RegRoot root);

    std::string ReadString(const std::string& key, const std::string& name, const std::string& def) const;
    int32_t ReadInteger(const std::string& key, const std::string& name, int32_t def) const;
    // Stored 0 is false, 1 is true; anything else gives Def.
    bool ReadBool(const std::string& key, const std::string& name, bool def) const;
    std::vector<std::string> ValueNames(const std::string& key) const;

    void WriteString(const std::string& key, const std::string& name, const std::string& value);
    void WriteInteger(const std::string& key, const std::string& name, int32_t value);
    void WriteBool(const std::string& key, const std::string& name, bool value);

    // Silent: a failed write leaves the stored file as it was.
    void Commit();

private:
    std::string file_;
    RegDocument doc_;
    bool writable_ = false;
    bool changed_ = false;
};

// One value at a time; each call reads the store and, for a write, saves it at once.
void WriteRegString(RegRoot root, const std::string& key, const std::string& name, const std::string& value);
void WriteRegInteger(RegRoot root, const std::string& key, const std::string& name, int32_t value);
void WriteRegBool(RegRoot root, const std::string& key, const std::string& name, bool value);
int32_t ReadRegInteger(RegRoot root, const std::string& key, const std::string& name, int32_t def);
std::string ReadRegString(RegRoot root, const std::string& key, const std::string& name, const std::string& def);
bool ReadRegBool(RegRoot root, const std::string& key, const std::string& name, bool def);

}  // namespace tf
