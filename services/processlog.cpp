#include "services/processlog.h"

#include <QDateTime>
#include <QString>
#include <cstdio>

#include "services/atomic_file.h"
#include "services/format_settings.h"
#include "services/qkutils.h"

namespace tf {

std::vector<std::string>& ProcessLog() {
    static std::vector<std::string> lines;
    return lines;
}

std::string ProcessLogPrefix() {
    const QString time = QTime::currentTime().toString(QString::fromStdString(CurrentFormat().LongTimeFormat));
    return DateToDMYText("Now", ".") + " " + time.toStdString() + " : ";
}

namespace {

void AddBanner(int blanksBefore) {
    const std::string hashes(70, '#');
    const std::string title = "Process Information Tandriflex Prevalux";
    std::string line = "#" + std::string(static_cast<size_t>(blanksBefore), ' ') + title;
    line += std::string(69 - line.size(), ' ') + "#";
    auto& log = ProcessLog();
    log.push_back(hashes);
    log.push_back(line);
    log.push_back(hashes + "\r\n");  // an empty line follows the banner
}

void Write(const std::string& text, int bannerBlanks) {
    try {
        auto& log = ProcessLog();
        if (log.empty())
            AddBanner(bannerBlanks);
        log.push_back(ProcessLogPrefix() + text);
    } catch (...) {
        return;  // nothing reaches the debug output either
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

void WriteProcessLog(const std::string& text) { Write(text, 10); }

void WriteProcessLogPChar(const char* text) { Write(text ? std::string(text) : std::string(), 11); }

bool SaveProcessLog(const std::string& fileName) {
    std::string content;
    for (const auto& line : ProcessLog())
        content += line + "\r\n";
    return WriteFileAtomically(fileName, content);
}

}  // namespace tf
