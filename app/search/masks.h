#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace tf {

// True when Mask matches the whole of Text: '*' stands for any run of bytes ('/' included),
// '?' for exactly one byte; letters compare without regard to ASCII case.
bool WildcardMatch(std::string_view mask, std::string_view text);

// A regular-expression mask, compiled once per search and shared by every walk of it.
// Matches bytes, not UTF-8 (file names need not be valid UTF-8), without regard to letter case.
class RegexMask {
public:
    // Nullptr when Pattern does not compile; Error (when given) then holds the reason.
    static std::shared_ptr<const RegexMask> Compile(const std::string& pattern, std::string* error);

    // True when the pattern is found anywhere in Text. Safe to call from several threads.
    bool Find(std::string_view text) const;

    const std::string& Pattern() const { return pattern_; }

    ~RegexMask();
    RegexMask(const RegexMask&) = delete;
    RegexMask& operator=(const RegexMask&) = delete;

private:
    RegexMask(std::string pattern, void* code) : pattern_(std::move(pattern)), code_(code) {}

    std::string pattern_;
    void* code_;  // pcre2_code_8, kept out of the header
};

}  // namespace tf
