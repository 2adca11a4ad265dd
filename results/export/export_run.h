#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "platform/message_service.h"
#include "results/export/export_gauge.h"
#include "results/export/export_names.h"
#include "results/export/word_document.h"
#include "services/inis.h"

namespace tf {

struct ExportSnapshot;

enum class ExportGaugeId { Total, Html, Doc, Xls, Xml };

// What the export run needs of its window and of the rest of the program.
class ExportRunHost {
public:
    virtual ~ExportRunHost() = default;
    virtual ExportGauge& Gauge(ExportGaugeId id) { (void)id; return NoGauge(); }
    virtual void Repaint() {}
    // Lets pending window events run (Esc in the main window raises the abort flag there).
    virtual void ProcessMessages() {}
    // A translated message box; gives the button pressed (a ModalResult).
    virtual int Message(const std::string& text, MsgKind kind, MsgButtons buttons) = 0;
    // Packs the XML file just written into an archive (the preference "compress export files").
    virtual void PackExportFile(const std::string& fileName) = 0;
};

struct ExportRunResult {
    enum class End {
        Finished,        // every chosen format was tried
        SeparatorError,  // nothing written: a separator is not one character
        Aborted,         // the abort flag stopped the run at a check point
        Busy,            // another run was going on: this one did nothing
    };
    End Ending = End::Finished;
    std::vector<ExportOutcome> Outcomes;  // one per format tried, in order
    // The names (without folder) of the files that could not be written.
    std::vector<std::string> Failed;
};

// The export run of the export dialog: every chosen format in turn over one snapshot of the result
// tree, with check points between the formats. Each format stands alone: a failure is reported at
// the end and the other formats are still written. One run at a time. What follows a run (the
// unattended end) is the caller's to decide from its result.
class ExportRun {
public:
    ExportRun(ExportRunHost& host, std::atomic<bool>& abortFlag, WordFactory word = RtfWordFactory());

    // Settings are the dialog's choices; a "No" to the Word question unchecks ExportToDOC in them.
    ExportRunResult Run(ExportSettings& settings, const ExportSnapshot& snapshot);
    bool Running() const { return running_; }

    // The HTML page; a failure shows language text ID2017. False while another run goes on.
    bool RunHtmlExport(const ExportSnapshot& snapshot);
    // The XML file of the preferred revision, packed when the preference asks for it; 0, or 1000 with
    // an error box when it could not be written (it is then not packed).
    int RunXmlExport(const ExportSnapshot& snapshot);
    // The file name of the last XML export.
    const std::string& LastXmlExportFile() const { return lastXmlExportFile_; }

    // Copies the program folder's "Search.dtd" into the export folder when it is missing there.
    static bool CopySearchDtd(const std::string& exportFolder, const std::string& programFolder);

private:
    bool HtmlStep(const ExportSnapshot& snapshot, ExportOutcome& outcome);
    int XmlStep(const ExportSnapshot& snapshot, ExportOutcome& outcome);

    ExportRunHost& host_;
    std::atomic<bool>& abortFlag_;
    WordFactory word_;
    bool running_ = false;
    std::string lastXmlExportFile_;
};

// Exactly one character (a UTF-8 sequence counts as one).
bool IsOneCharacter(const std::string& text);

}  // namespace tf
