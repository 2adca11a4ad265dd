#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/report_html.h"
#include "app/search/search_observer.h"

namespace tf::test {

// Keeps what a search told the windows, in order.
class RecordingObserver : public NullSearchObserver {
public:
    struct Line {
        std::string id;
        std::string html;  // as the main window shows it
        ReportLine line;
    };
    std::vector<Line> lines;
    std::vector<std::pair<MessageKind, std::string>> messages;
    // "message", "busy:1", "busy:0"; a recording host of the search run adds its own in the same list.
    std::vector<std::string> events;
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

    void Report(const ReportLine& line) override { lines.push_back({line.Id, ReportHtml(line), line}); }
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
};

}  // namespace tf::test
