#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tf {

// One entry of the exclude list: as a rule a lower-case folder path with its trailing "/" or a file's
// full path. Checked entries are applied; unchecked ones are kept but not applied.
struct ExcludeEntry {
    std::string Text;
    bool Checked = false;

    bool operator==(const ExcludeEntry&) const = default;
};

// The exclude list: kept sorted (letter case aside, then byte by byte), each text at most once.
// Entries cannot be edited in place, so the order always holds.
class ExcludeList {
public:
    using const_iterator = std::vector<ExcludeEntry>::const_iterator;

    // Puts Text, as it stands, at its sorted place with the given check state and gives its index.
    // A text the list already holds is not added again; it is checked when either copy was, because
    // a second copy that was checked would have applied.
    int Add(std::string_view text, bool checked);
    // Add of every entry, in any order, sorted once: a list read from a file costs no more than
    // sorting it.
    void AddAll(std::vector<ExcludeEntry> entries);
    // What the user adds: the text in lower case, checked. Gives its index, or -1 for an empty text.
    int AddActive(std::string_view typed);

    // Index of the entry with exactly this text, or -1.
    int IndexOf(std::string_view text) const;
    // Indexes outside the list read as unchecked and change nothing.
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    void Remove(int index);
    void Clear() { entries_.clear(); }

    int Count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const ExcludeEntry& operator[](int index) const { return entries_[static_cast<size_t>(index)]; }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const ExcludeList&) const = default;

private:
    std::vector<ExcludeEntry> entries_;
};

}  // namespace tf
