#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/search/grouping.h"
#include "app/search/search_observer.h"

namespace tf::test {

// Keeps what a search told the windows, in order.
class RecordingObserver : public SearchObserver {
public:
    struct Line {
        std::string id;
        std::string html;
    };
    std::vector<Line> lines;
    std::vector<std::pair<MessageKind, std::string>> messages;
    std::vector<std::string> events;  // "present", "export", "nothing-found", "close", "busy:1", "busy:0"
    std::vector<ResultGroup> presented;
    int pumps = 0;
    // Runs at every pump, e.g. to press Esc at the right moment.
    std::function<void()> onPump;

    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& l : lines)
            if (!l.id.empty())
                ids.push_back(l.id);
        return ids;
    }
    int Count(const std::string& id) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.id == id;
        return n;
    }
    bool Has(const std::string& event) const {
        for (const auto& e : events)
            if (e == event)
                return true;
        return false;
    }

    void ReportLine(const std::string& id, const std::string& html) override { lines.push_back({id, html}); }
    void Pump() override {
        ++pumps;
        if (onPump)
            onPump();
    }
    void ShowMessage(MessageKind kind, const std::string& text) override {
        messages.emplace_back(kind, text);
        events.push_back("message");
    }
    void SetButtonsBusy(bool busy) override { events.push_back(busy ? "busy:1" : "busy:0"); }
    void PresentResult(const SearchResult& result) override {
        presented = result.Groups;
        events.push_back("present");
    }
    void AutoExport() override { events.push_back("export"); }
    void WriteNothingFoundLog() override { events.push_back("nothing-found"); }
    void CloseMainWindow() override { events.push_back("close"); }
};

}  // namespace tf::test
