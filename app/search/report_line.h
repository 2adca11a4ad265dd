#pragma once
#include <optional>
#include <string>

namespace tf {

// One line of the running report as the search hands it over: a language text by id (or a literal
// label where the line has no text of its own) and an optional value that the line sets off. The
// window decides how it looks; the engine writes no markup.
struct ReportLine {
    std::string Id;                    // "ID5020"; empty for a line without a language text
    std::string Label;                 // the literal text of a line without an id ("OS:")
    std::optional<std::string> Value;  // shown set off after the text

    static ReportLine Text(std::string id) { return {std::move(id), {}, std::nullopt}; }
    static ReportLine WithValue(std::string id, std::string value) {
        return {std::move(id), {}, std::move(value)};
    }
    static ReportLine Labelled(std::string label, std::string value) {
        return {{}, std::move(label), std::move(value)};
    }
    static ReportLine ValueOnly(std::string value) { return {{}, {}, std::move(value)}; }
    bool operator==(const ReportLine&) const = default;
};

}  // namespace tf
