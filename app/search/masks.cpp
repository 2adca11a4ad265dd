#include "app/search/masks.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>

namespace tf {
namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
    return t;
}
constexpr auto kFold = MakeFoldTable();

inline unsigned char Fold(char c) { return kFold[static_cast<unsigned char>(c)]; }

// One match block per thread: a single ovector pair is enough to learn whether there is a match.
struct ThreadMatchData {
    pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
    ~ThreadMatchData() { pcre2_match_data_free(data); }
};

}  // namespace

bool WildcardMatch(std::string_view mask, std::string_view text) {
    constexpr size_t npos = std::string_view::npos;
    size_t m = 0, t = 0;
    size_t starMask = npos, starText = 0;  // where to resume after the last '*'
    while (t < text.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = ++m;
            starText = t;
        } else if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(text[t]))) {
            ++m;
            ++t;
        } else if (starMask != npos) {
            m = starMask;  // let the last '*' take one byte more
            t = ++starText;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::shared_ptr<const RegexMask> RegexMask::Compile(const std::string& pattern, std::string* error) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   PCRE2_CASELESS, &code, &offset, nullptr);
    if (!re) {
        if (error) {
            std::array<PCRE2_UCHAR, 256> text{};
            pcre2_get_error_message(code, text.data(), text.size());
            *error = reinterpret_cast<const char*>(text.data());
            *error += " at offset " + std::to_string(offset);
        }
        return nullptr;
    }
    pcre2_jit_compile(re, PCRE2_JIT_COMPLETE);  // without JIT the interpreter is used
    if (error)
        error->clear();
    return std::shared_ptr<const RegexMask>(new RegexMask(pattern, re));
}

RegexMask::~RegexMask() { pcre2_code_free(static_cast<pcre2_code*>(code_)); }

bool RegexMask::Find(std::string_view text) const {
    thread_local ThreadMatchData md;
    if (!md.data)
        return false;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
    auto* re = static_cast<const pcre2_code*>(code_);
    int rc = pcre2_match(re, subject, text.size(), 0, 0, md.data, nullptr);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)  // the interpreter has no such small stack
        rc = pcre2_match(re, subject, text.size(), 0, PCRE2_NO_JIT, md.data, nullptr);
    return rc >= 0;  // 0: a match with more groups than the one ovector pair
}

}  // namespace tf
