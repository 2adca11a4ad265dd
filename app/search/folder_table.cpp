/*
 * Keeps a two-way mapping between folder paths and slot numbers, so that a record can carry an
 * index in place of a path. The slots answer index to path and the hash map answers path to index;
 * RegisterFolder and SetSlot write both together, which keeps them in step. An empty Path marks a
 * free slot, so an empty path is never looked up.
 */
#include "app/search/folder_table.h"

namespace tf {

void FolderTable::Reset(int32_t estimate) {
    slots_.assign(estimate > 0 ? static_cast<size_t>(estimate) : 0, Verzeichnis{});
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].Index = static_cast<int32_t>(i);
    index_.clear();
    index_.reserve(slots_.size());
    folderCount_ = 0;
}

const std::string* FolderTable::Folder(int32_t index) const {
    if (index < 0 || index >= Length() || slots_[static_cast<size_t>(index)].Path.empty())
        return nullptr;
    return &slots_[static_cast<size_t>(index)].Path;
}

std::optional<std::string> FolderTable::FolderPath(int32_t index) const {
    const std::string* folder = Folder(index);
    return folder ? std::optional<std::string>(*folder) : std::nullopt;
}

std::optional<FoundFile> FolderTable::FoundFileOf(const Datei& record) const {
    auto folder = FolderPath(record.FolderIndex);
    if (!folder)
        return std::nullopt;
    return FoundFile{std::move(*folder), record.Name, nullptr, record.Stamp.Id()};
}

int32_t FolderTable::FolderIndexOf(const std::string& path) const {
    if (path.empty())
        return -1;
    const auto it = index_.find(path);
    return it == index_.end() ? -1 : it->second;
}

int32_t FolderTable::RegisterFolder(const std::string& folder) {
    const int32_t known = FolderIndexOf(folder);
    if (known >= 0)
        return known;
    // One past the highest slot in use, so gaps that SetSlot left below it stay empty.
    const int32_t slot = folderCount_;
    if (slot >= Length()) {
        // More folders than estimated: grow instead of writing past the end.
        const size_t old = slots_.size();
        // A table of 0 slots grows to 16, one of 20 to 40; pointers handed out by Folder() become
        // invalid here.
        slots_.resize(old < 16 ? 16 : old * 2);
        for (size_t i = old; i < slots_.size(); ++i)
            slots_[i].Index = static_cast<int32_t>(i);
    }
    slots_[static_cast<size_t>(slot)].Path = folder;
    index_.emplace(folder, slot);
    ++folderCount_;
    return slot;
}

bool FolderTable::SetSlot(int32_t index, const std::string& path) {
    // A path already held elsewhere is refused, since the map can name one slot per path.
    if (index < 0 || path.empty() || index_.count(path))
        return false;
    if (index >= Length()) {
        const size_t old = slots_.size();
        slots_.resize(static_cast<size_t>(index) + 1);
        for (size_t i = old; i < slots_.size(); ++i)
            slots_[i].Index = static_cast<int32_t>(i);
    }
    auto& slot = slots_[static_cast<size_t>(index)];
    if (!slot.Path.empty())
        return false;
    slot.Path = path;
    index_.emplace(path, index);
    // Filling slot 5 of an empty table makes the count 6, so RegisterFolder goes on at slot 6.
    if (index >= folderCount_)
        folderCount_ = index + 1;
    return true;
}

}  // namespace tf
