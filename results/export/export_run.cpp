/*
 * Writes the chosen export formats one after another from a single snapshot and gathers what the
 * writers report. Run sends each chosen format through Guarded, records its outcome and lets the
 * host handle window events between formats, which is where an abort can arrive. RunHtmlExport and
 * RunXmlExport use the same steps for a single format. The three share running_, so a call that
 * arrives while window events are being handled finds the flag set and turns back.
 */
#include "results/export/export_run.h"

#include <exception>
#include <filesystem>
#include <functional>

#include "platform/folder_path.h"
#include "results/export/export_dialog_texts.h"
#include "results/export/export_doc.h"
#include "results/export/export_escape.h"
#include "results/export/export_html.h"
#include "results/export/export_snapshot.h"
#include "results/export/export_tree_text.h"
#include "results/export/export_xls.h"
#include "results/export/export_xml.h"
#include "platform/file_reader.h"
#include "services/atomic_file.h"
#include "services/language.h"
#include "services/qkutils.h"
#include "services/utf8.h"

namespace tf {

namespace {

constexpr const char* kCrLf = "\r\n";

// Runs one writer; anything it throws counts as a failure of that format alone.
template <typename F>
ExportOutcome Guarded(F&& write) {
    // A throw gives an outcome without a file name, so the code that uses FileName has to test it
    // for being empty first.
    try {
        return write();
    } catch (...) {
        return {};
    }
}

std::string BaseName(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    // "/out/results.csv" gives "results.csv"; a name without a slash comes back whole.
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Sets the flag for the life of a run.
class RunningScope {
public:
    explicit RunningScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningScope() { flag_ = false; }
    // A copy would clear the flag at its own end, while the run is still going on.
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Decoded characters are counted, not bytes: a two-byte letter passes, while ";;" does not.
bool IsOneCharacter(const std::string& text) { return DecodeUtf8(text).size() == 1; }

ExportRun::ExportRun(ExportRunHost& host, std::atomic<bool>& abortFlag, WordFactory word)
    : host_(host), abortFlag_(abortFlag), word_(std::move(word)) {}

bool ExportRun::CopySearchDtd(const std::string& exportFolder, const std::string& programFolder) {
    const std::string target = AddBackslash(exportFolder) + "Search.dtd";
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as present and is left
    // alone. A status that cannot be read differs from not_found too and ends the copy.
    if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found)
        return false;
    std::string content;
    if (!ReadWholeFileText(AddBackslash(programFolder) + "Search.dtd", content))
        return false;
    return WriteFileAtomically(target, content);
}

// Expects the caller to hold running_, as Run and RunHtmlExport do. The outcome goes back through
// the parameter for Run to record; the return value serves the single export.
bool ExportRun::HtmlStep(const ExportSnapshot& snap, ExportOutcome& outcome) {
    outcome = Guarded([&] { return ExportHtml(snap, host_.Gauge(ExportGaugeId::Html)); });
    if (!outcome.Written)
        host_.Message(LangText("ID2017"), MsgKind::Error, ButtonSet(MsgButton::Ok));
    return outcome.Written;
}

int ExportRun::XmlStep(const ExportSnapshot& snap, ExportOutcome& outcome) {
    const int revision = XmlRevisionOf(snap.XmlRevision);
    outcome = Guarded([&] { return ExportXml(revision, snap, host_.Gauge(ExportGaugeId::Xml)); });
    // A writer that fails but still gives its name replaces the remembered one. After a throw
    // there is no name, and that of the previous export stays.
    if (!outcome.FileName.empty())
        lastXmlExportFile_ = outcome.FileName;
    if (!outcome.Written) {
        const int code = 1000;
        host_.Message("XML-Export Error Code:" + std::to_string(code), MsgKind::Error, ButtonSet(MsgButton::Ok));
        return code;
    }
    if (snap.XmlToZip && !outcome.FileName.empty())
        host_.PackExportFile(outcome.FileName);
    return 0;
}

bool ExportRun::RunHtmlExport(const ExportSnapshot& snap) {
    if (running_)
        return false;
    RunningScope scope(running_);
    ExportOutcome outcome;
    return HtmlStep(snap, outcome);
}

int ExportRun::RunXmlExport(const ExportSnapshot& snap) {
    // The same value as for a failed write, but here no message box is shown.
    if (running_)
        return 1000;
    RunningScope scope(running_);
    ExportOutcome outcome;
    return XmlStep(snap, outcome);
}

ExportRunResult ExportRun::Run(ExportSettings& settings, const ExportSnapshot& snap) {
    ExportRunResult result;
    // Tested before abortFlag_ is cleared: a second call from inside ProcessMessages must not wipe
    // out an abort meant for the run in progress.
    if (running_) {
        result.Ending = ExportRunResult::End::Busy;
        return result;
    }
    RunningScope scope(running_);
    // An abort left over from an earlier run would otherwise stop this one at its first check
    // point.
    abortFlag_ = false;

    const WindowTexts& texts = ExportDialogTexts();
    const auto ids = [&](int n) { return texts.GetText("IDS_" + std::to_string(n), snap.Language); };
    const auto checkPoint = [&] {
        host_.ProcessMessages();
        return !abortFlag_;
    };
    // The outcomes gathered so far go back with the result; nothing here removes files already
    // written.
    const auto aborted = [&] {
        result.Ending = ExportRunResult::End::Aborted;
        return result;
    };

    // The result is ignored, so a run goes on without the DTD.
    CopySearchDtd(snap.ExportFolder, snap.ProgramFolder);
    ExportGauge& total = host_.Gauge(ExportGaugeId::Total);
    total.Setup(0, 14, 100);
    for (const auto id : {ExportGaugeId::Xml, ExportGaugeId::Xls, ExportGaugeId::Doc})
        host_.Gauge(id).SetPosition(0);
    host_.Repaint();
    if (!checkPoint())
        return aborted();

    const std::pair<bool, const std::string*> separators[] = {
        {settings.ExportToCSV, &settings.CSV_Separator},
        {settings.ExportToUnicode, &settings.UNI_Separator},
    };
    // Separators are checked before the first writer starts, so a bad one cannot leave half of the
    // formats written. The separator of a format that is not chosen may be anything.
    for (const auto& [chosen, separator] : separators) {
        if (chosen && !IsOneCharacter(*separator)) {
            host_.Message(ids(23) + kCrLf + ids(24), MsgKind::Error, ButtonSet(MsgButton::Cancel));
            result.Ending = ExportRunResult::End::SeparatorError;
            return result;
        }
        if (!checkPoint())
            return aborted();
    }

    // 1000 results pass without a question, 1001 ask. Only mrNo drops the Word file, and the
    // change reaches the caller's settings through the reference.
    if (snap.ResultCount > 1000 && settings.ExportToDOC && !snap.OptAutoExport) {
        const int answer = host_.Message(ids(0) + kCrLf + ids(1) + kCrLf + kCrLf + ids(2), MsgKind::Warning,
                                         MsgButton::Yes | MsgButton::No);
        if (answer == mrNo)
            settings.ExportToDOC = false;
    }
    if (!checkPoint())
        return aborted();

    // The fixed name stands in when a throw left no file name, so the closing warning can still
    // name the format's file.
    const auto record = [&](ExportFormat format, const ExportOutcome& outcome) {
        result.Outcomes.push_back(outcome);
        if (!outcome.Written)
            result.Failed.push_back(outcome.FileName.empty() ? FixedExportName(format) : BaseName(outcome.FileName));
    };
    // The XLS writer gets this name whatever DatedNames says.
    const std::string xlsName = AddBackslash(snap.ExportFolder) + "results.xls";
    struct Step {
        bool Chosen;
        std::function<void()> Write;
    };
    // Chosen is copied when the table is built, so the table must come after the Word question,
    // which may have cleared ExportToDOC.
    const Step steps[] = {
        {settings.ExportToCSV, [&] { record(ExportFormat::Csv, Guarded([&] { return ExportCsv(snap, settings.CSV_Separator); })); }},
        {settings.ExportToRTF, [&] { record(ExportFormat::Rtf, Guarded([&] { return ExportRtf(snap); })); }},
        {settings.ExportToUnicode,
         [&] { record(ExportFormat::Unicode, Guarded([&] { return ExportUnicode(snap, settings.UNI_Separator); })); }},
        {settings.ExportToHTML,
         [&] {
             ExportOutcome outcome;
             HtmlStep(snap, outcome);
             record(ExportFormat::Html, outcome);
         }},
        {settings.ExportToDOC,
         [&] {
             const ExportOutcome outcome =
                 Guarded([&] { return ExportDoc(snap, host_.Gauge(ExportGaugeId::Doc), word_); });
             if (!outcome.Written)
                 host_.Message(LangText("ID5056"), MsgKind::Error, ButtonSet(MsgButton::Ok));
             record(ExportFormat::Doc, outcome);
         }},
        {settings.ExportToXLS,
         [&] { record(ExportFormat::Xls, Guarded([&] { return ExportXls(xlsName, snap, host_.Gauge(ExportGaugeId::Xls)); })); }},
    };
    // A format that is not chosen still moves the total gauge and passes a check point. The
    // writers are not handed the abort flag, so an abort is acted on here between two formats.
    for (const Step& step : steps) {
        host_.Repaint();
        if (step.Chosen)
            step.Write();
        total.StepIt();
        if (!checkPoint())
            return aborted();
    }
    host_.Repaint();
    // XML comes after the last check point: an abort during the XLS step still prevents it, but
    // one raised during the XML export leaves Ending at Finished.
    if (settings.ExportToXML) {
        ExportOutcome outcome;
        XmlStep(snap, outcome);
        record(ExportFormat::Xml, outcome);
    }

    total.SetPosition(100);
    host_.ProcessMessages();
    // Failures do not change Ending; a caller has to look at Failed to learn of them.
    if (!result.Failed.empty()) {
        std::string names;
        for (const auto& name : result.Failed)
            names += (names.empty() ? "" : ", ") + name;
        host_.Message(ids(12) + kCrLf + ids(13) + kCrLf + kCrLf + ids(14) + " " + names, MsgKind::Warning,
                      ButtonSet(MsgButton::Ignore));
    }
    return result;
}

}  // namespace tf
