/*
 * Keeps texts sorted and unique so that a text is found by binary search. SortsBefore is the one
 * order behind Add, AddAll and IndexOf; if one of them sorted differently, the searches would miss
 * entries that are there. Add places a single text, while AddAll sorts old and new entries
 * together and folds equal neighbours. An index holds only until the next insertion or removal,
 * which shifts the entries behind it.
 */
#include "app/job/exclude_list.h"

#include <algorithm>

#include "services/lower_case.h"

namespace tf {

namespace {

unsigned char AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// The list's order: ASCII letters without regard to case, ties byte by byte, so equal texts meet.
bool SortsBefore(std::string_view a, std::string_view b) {
    const auto caseless = [](char x, char y) {
        return AsciiLower(static_cast<unsigned char>(x)) < AsciiLower(static_cast<unsigned char>(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), caseless))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), caseless))
        return false;
    // Texts that differ only in case need a fixed order too, or a search for "/a" could stop at
    // "/A" and report it missing. By bytes "/A" (65) comes before "/a" (97).
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

int ExcludeList::Add(std::string_view text, bool checked) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), text,
                                     [](const ExcludeEntry& e, std::string_view t) { return SortsBefore(e.Text, t); });
    // The search stops at the first entry not before the text, which is either the text itself or
    // the place to insert it.
    if (it != entries_.end() && it->Text == text) {
        it->Checked = it->Checked || checked;
        return static_cast<int>(it - entries_.begin());
    }
    const auto added = entries_.insert(it, ExcludeEntry{std::string(text), checked});
    return static_cast<int>(added - entries_.begin());
}

void ExcludeList::AddAll(std::vector<ExcludeEntry> entries) {
    // The present entries join the new ones before the list is cleared, so none is lost.
    entries.insert(entries.end(), entries_.begin(), entries_.end());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ExcludeEntry& a, const ExcludeEntry& b) { return SortsBefore(a.Text, b.Text); });
    entries_.clear();
    for (auto& e : entries) {
        // Sorting made equal texts neighbours, so comparing with the last kept entry finds every
        // duplicate.
        if (!entries_.empty() && entries_.back().Text == e.Text)
            entries_.back().Checked = entries_.back().Checked || e.Checked;
        else
            entries_.push_back(std::move(e));
    }
}

int ExcludeList::AddActive(std::string_view typed) {
    if (typed.empty())
        return -1;
    return Add(LowerCaseText(typed), true);
}

int ExcludeList::IndexOf(std::string_view text) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), text,
                                     [](const ExcludeEntry& e, std::string_view t) { return SortsBefore(e.Text, t); });
    return (it != entries_.end() && it->Text == text) ? static_cast<int>(it - entries_.begin()) : -1;
}

bool ExcludeList::Checked(int index) const {
    return index >= 0 && index < Count() && entries_[static_cast<size_t>(index)].Checked;
}

void ExcludeList::SetChecked(int index, bool checked) {
    if (index >= 0 && index < Count())
        entries_[static_cast<size_t>(index)].Checked = checked;
}

void ExcludeList::Remove(int index) {
    if (index >= 0 && index < Count())
        entries_.erase(entries_.begin() + index);
}

}  // namespace tf
