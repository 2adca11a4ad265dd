#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/search/records.h"

namespace tf {

// Every folder in which a search took a file. Each path has one slot; a slot's index is its position.
class FolderTable {
public:
    // Empties the table and gives it Estimate empty slots.
    void Reset(int32_t estimate = 0);

    // The path of slot Index, or nothing for an index outside the table or an empty slot,
    // so that a record with a bad index is never taken for a file in some real folder.
    std::optional<std::string> FolderPath(int32_t index) const;
    // The same without a copy: the path held in slot Index, or null; valid until the table changes.
    const std::string* Folder(int32_t index) const;
    // The slot whose path equals Path byte for byte, or -1.
    int32_t FolderIndexOf(const std::string& path) const;
    // The file of Record as the walk found it, or nothing when its slot holds no folder.
    std::optional<FoundFile> FoundFileOf(const Datei& record) const;
    // The slot of Folder, taking the next free slot (and growing the table) when it is new.
    int32_t RegisterFolder(const std::string& folder);
    // Puts a folder into a given slot, as a saved result stores it; false when the slot or path is taken.
    bool SetSlot(int32_t index, const std::string& path);

    int32_t FolderCount() const { return folderCount_; }
    int32_t Length() const { return static_cast<int32_t>(slots_.size()); }
    const std::vector<Verzeichnis>& Slots() const { return slots_; }

private:
    std::vector<Verzeichnis> slots_;
    std::unordered_map<std::string, int32_t> index_;
    int32_t folderCount_ = 0;
};

}  // namespace tf
