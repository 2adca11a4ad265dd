/*
 * Gathers the run's log lines in one shared list, echoes each text to standard error and saves the
 * list on request. Both public write functions pass through Write, which puts the banner ahead of
 * the first entry.
 */
#include "services/processlog.h"

#include <QDateTime>
#include <QString>
#include <cstdio>

#include "services/atomic_file.h"
#include "services/clock.h"
#include "services/format_settings.h"
#include "services/qkutils.h"

namespace tf {

std::vector<std::string>& ProcessLog() {
    static std::vector<std::string> lines;
    return lines;
}

std::string ProcessLogPrefix() {
    // Date and time from the same moment, so an entry written at midnight cannot mix two days.
    const QDateTime now = LocalNow();
    const QString time = now.time().toString(QString::fromStdString(CurrentFormat().LongTimeFormat));
    return DateToDMYText(now.date(), ".") + " " + time.toStdString() + " : ";
}

namespace {

void AddBanner(size_t blanksBefore) {
    const std::string hashes(70, '#');
    std::string title = "#" + std::string(blanksBefore, ' ') + "Process Information Tandriflex Prevalux";
    // Fills the title to 69 characters so that the closing # lands in column 70, under the hashes.
    // With 10 blanks the title has 50 characters and gets 19 more; blanksBefore above 29 would
    // make the unsigned subtraction wrap.
    title += std::string(69 - title.size(), ' ') + "#";
    auto& log = ProcessLog();
    log.push_back(hashes);
    log.push_back(title);
    log.push_back(hashes + "\r\n");
}

void Write(const std::string& text, size_t bannerBlanks) {
    auto& log = ProcessLog();
    // The empty list is the only sign that the banner is due, so the first writer also decides its
    // indentation.
    if (log.empty())
        AddBanner(bannerBlanks);
    log.push_back(ProcessLogPrefix() + text);
    // Standard error gets the bare text, without the time prefix.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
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
