/*
 * Runs whole exports into temporary folders with a recording host in place of the dialog, then
 * looks at the files written, the boxes shown and the ending reported. ExportRun copies the
 * document type, checks the separators, asks about Word, writes the chosen formats one after
 * another and reaches the host's check points in between. The host's hook acts at a numbered check
 * point, which is how the tests abort a run or start a second one in the middle of it. Host and
 * abort flag are shared with the run by reference.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/message_service.h"
#include "results/export/export_run.h"
#include "results/export/export_snapshot.h"
#include "results/export/nothing_found_log.h"
#include "services/dialog_texts.h"
#include "services/language.h"
#include "support/export_fixture.h"
#include "support/fake_message_service.h"
#include "support/fixed_clock.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using test::FileText;

// The dialog as the run sees it: records the boxes (answered by a script), the total gauge, the
// check points and the calls into the rest of the program.
class RecordingHost final : public ExportRunHost {
public:
    struct TotalGauge : ExportGauge {
        // Position starts at -1, so a gauge never set differs from one standing at 0.
        int position = -1, step = 0;
        void Setup(int p, int s, int) override { position = p, step = s; }
        void StepIt() override { position += step; }
        void SetPosition(int p) override { position = p; }
    };

    ExportGauge& Gauge(ExportGaugeId id) override { return id == ExportGaugeId::Total ? total : other; }
    void ProcessMessages() override {
        // Counted before the hook is called, so the first check point is number 1.
        ++checkPoints;
        if (onCheckPoint)
            onCheckPoint(checkPoints);
    }
    int Message(const std::string& text, MsgKind kind, MsgButtons buttons) override {
        return MessageDlg(boxes, text, kind, buttons);
    }
    void PackExportFile(const std::string& fileName) override { packed.push_back(fileName); }

    test::FakeMessageService boxes;
    TotalGauge total;
    ExportGauge other;
    int checkPoints = 0;
    std::function<void(int)> onCheckPoint;
    std::vector<std::string> packed;
};

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Folder iteration has no fixed order. The sort is by byte, so digits come first and
    // Results.doc stands before results.csv.
    std::sort(names.begin(), names.end());
    return names;
}

class ExportRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The language file is a program-wide setting; TearDown clears it so that later tests do
        // not inherit it.
        LanguageFile() = test::ProgramDir() + "lang/english.lng";
        snap = test::SampleExportSnapshot(exportDir.folder());
        snap.ProgramFolder = programDir.folder();
        snap.Language = LangEnglish;
        // The HTML export needs Header.css from the program folder, and Search.dtd is the file
        // copied beside the exports.
        programDir.write("Header.css", "<html>\n<body>\n");
        programDir.write("Search.dtd", "<!ELEMENT SEARCH ANY>\n");
    }
    void TearDown() override { LanguageFile().clear(); }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : host.boxes.Boxes())
            texts.push_back(b.Text);
        return texts;
    }

    test::TempDir exportDir, programDir;
    test::FixedClock clock{test::SampleExportMoment()};
    ExportSnapshot snap;
    ExportSettings settings;
    RecordingHost host;
    std::atomic<bool> abortFlag{false};
    // Takes both by reference, so host and abortFlag must be declared above it.
    ExportRun run{host, abortFlag};
};

TEST_F(ExportRunTest, WritesEveryChosenFormatAndCopiesTheDocumentType) {
    settings.ExportToDOC = true;
    abortFlag = true;  // left over from before: the run starts afresh
    const ExportRunResult result = run.Run(settings, snap);
    EXPECT_EQ(result.Ending, ExportRunResult::End::Finished);
    EXPECT_TRUE(result.Failed.empty());
    EXPECT_EQ(FilesIn(exportDir.folder()),
              (std::vector<std::string>{"17-12-2026-13-45-07.xml", "Results.doc", "Results.html", "Search.dtd",
                                        "results.csv", "results.rtf", "results.uni", "results.xls"}));
    EXPECT_EQ(run.LastXmlExportFile(), exportDir.folder() + "17-12-2026-13-45-07.xml");
    EXPECT_TRUE(host.boxes.Boxes().empty());
    EXPECT_EQ(host.total.position, 100);
    EXPECT_TRUE(host.packed.empty());
}

TEST_F(ExportRunTest, AnExistingDocumentTypeStaysAndAMissingSourceIsNoFailure) {
    // Differs from the file in the program folder, so an overwrite would be seen.
    exportDir.write("Search.dtd", "mine");
    run.Run(settings, snap);
    EXPECT_EQ(FileText(exportDir.folder() + "Search.dtd"), "mine");

    test::TempDir other;
    // The source folder does not exist; the copy returns false and leaves no empty file behind.
    EXPECT_FALSE(ExportRun::CopySearchDtd(other.folder(), other.folder() + "none/"));
    EXPECT_FALSE(fs::exists(other.folder() + "Search.dtd"));
}

TEST_F(ExportRunTest, ASeparatorOfOtherThanOneCharacterStopsTheRunBeforeAnyFile) {
    struct Case {
        const char* name;
        std::string csv, uni;
        bool csvChosen, uniChosen;
        bool refused;
    };
    // An empty or two-character separator is refused if its format is chosen. The section sign
    // passes, as characters are counted and not its two bytes.
    const Case cases[] = {
        {"empty CSV separator", "", ";", true, true, true},
        {"two characters", ";;", ";", true, true, true},
        {"Unicode separator", ";", "ab", true, true, true},
        {"unchosen format", "", "", false, false, false},
        {"one character of two bytes", "\u00A7", ";", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        snap.ExportFolder = folder.folder();
        ExportSettings s;
        s.CSV_Separator = c.csv, s.UNI_Separator = c.uni;
        s.ExportToCSV = c.csvChosen, s.ExportToUnicode = c.uniChosen;
        // A host of its own for the case keeps boxes from an earlier case out of the count.
        RecordingHost h;
        ExportRun r(h, abortFlag);
        const ExportRunResult result = r.Run(s, snap);
        if (c.refused) {
            EXPECT_EQ(result.Ending, ExportRunResult::End::SeparatorError);
            ASSERT_EQ(h.boxes.Boxes().size(), 1u);
            EXPECT_EQ(h.boxes.Boxes()[0].Text,
                      "You must define only one character as separator.\r\nIn the most cases it is a comma or semicolon!");
            EXPECT_EQ(h.boxes.Boxes()[0].Buttons, ButtonSet(MsgButton::Cancel));
            // The document type is copied before the separators are checked, so it is there even
            // after a refusal.
            EXPECT_EQ(FilesIn(folder.folder()), std::vector<std::string>{"Search.dtd"});
        } else {
            EXPECT_EQ(result.Ending, ExportRunResult::End::Finished);
            EXPECT_TRUE(fs::exists(folder.folder() + "results.xls"));
        }
    }
}

TEST_F(ExportRunTest, TheWordQuestionComesAboveAThousandRecordsUnlessUnattended) {
    struct Case {
        const char* name;
        int32_t records;
        bool autoExport;
        int answer;
        bool asked;
        bool docAfter;
    };
    // The limit itself does not ask: 1000 records pass, 1001 bring the box. The unattended case
    // scripts a No, so a written Results.doc proves that nobody was asked.
    const Case cases[] = {
        {"exactly 1000", 1000, false, mrYes, false, true},
        {"1001, yes", 1001, false, mrYes, true, true},
        {"1001, no", 1001, false, mrNo, true, false},
        {"unattended", 5000, true, mrNo, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        snap.ExportFolder = folder.folder();
        snap.ResultCount = c.records;
        snap.OptAutoExport = c.autoExport;
        ExportSettings s;
        s.ExportToDOC = true;
        RecordingHost h;
        h.boxes.Script({c.answer});
        ExportRun r(h, abortFlag);
        r.Run(s, snap);
        EXPECT_EQ(h.boxes.Boxes().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(h.boxes.Boxes()[0].Kind, MsgKind::Warning);
            EXPECT_EQ(h.boxes.Boxes()[0].Text.substr(0, 51), "Tandriflex found more than 1000 files. An Export to");
        }
        EXPECT_EQ(s.ExportToDOC, c.docAfter);  // a No stays in the dialog
        EXPECT_EQ(fs::exists(folder.folder() + "Results.doc"), c.docAfter);
    }
}

TEST_F(ExportRunTest, AFailingFormatIsReportedAndTheOthersAreStillWritten) {
    fs::create_directory(exportDir.folder() + "results.csv");  // a folder where the file should go
    fs::remove(programDir.folder() + "Header.css");
    settings.ExportToDOC = true;
    RecordingHost h;
    // The factory yields a null pointer, which is how a computer without a word processor looks to
    // the run.
    ExportRun r(h, abortFlag, [] { return std::unique_ptr<WordApplication>(); });  // no word processor
    const ExportRunResult result = r.Run(settings, snap);
    // Three causes, three entries; the same names in the same order appear in the last box.
    EXPECT_EQ(result.Failed, (std::vector<std::string>{"results.csv", "Results.html", "Results.doc"}));
    for (const char* written : {"results.rtf", "results.uni", "results.xls", "17-12-2026-13-45-07.xml"})
        EXPECT_TRUE(fs::is_regular_file(exportDir.folder() + written)) << written;

    std::vector<std::string> texts;
    for (const auto& b : h.boxes.Boxes())
        texts.push_back(b.Text);
    ASSERT_EQ(texts.size(), 3u);
    // Two boxes carry fixed language texts; the third comes after the formats and sums up what is
    // missing.
    EXPECT_EQ(texts[0], LangText("ID2017"));
    EXPECT_EQ(texts[1], LangText("ID5056"));
    EXPECT_EQ(texts[2], "Not all formats are supported by your system.\r\nFor example, you don`t have installed MS "
                        "Office.\r\n\r\nNot written: results.csv, Results.html, Results.doc");
    EXPECT_EQ(h.boxes.Boxes()[2].Buttons, ButtonSet(MsgButton::Ignore));
    // Guards the comparison above, which two empty texts would also satisfy.
    EXPECT_FALSE(texts[0].empty());
    EXPECT_EQ(result.Ending, ExportRunResult::End::Finished);  // so an unattended run still ends
}

TEST_F(ExportRunTest, AFailedXmlExportIsReportedWithItsCodeAndNotPacked) {
    snap.XmlToZip = true;
    // Zero means success; with XmlToZip set the finished file is handed to the host for packing.
    EXPECT_EQ(run.RunXmlExport(snap), 0);
    ASSERT_EQ(host.packed.size(), 1u);
    EXPECT_EQ(host.packed[0], exportDir.folder() + "17-12-2026-13-45-07.xml");

    // This folder does not exist, so the file cannot be written and the code is 1000.
    snap.ExportFolder = exportDir.folder() + "gone/";
    snap.XmlRevision = "1";
    EXPECT_EQ(run.RunXmlExport(snap), 1000);
    EXPECT_EQ(host.packed.size(), 1u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"XML-Export Error Code:1000"});
}

TEST_F(ExportRunTest, TheAbortFlagEndsTheRunAtTheNextCheckPoint) {
    // Check points: one before the separators, one after each, one after the Word question, then
    // one after each format. Esc during the CSV file stops the run after it.
    host.onCheckPoint = [this](int n) {
        // Counted out: 1 before the separators, 2 and 3 after them, 4 after the Word question, 5
        // after the CSV file. The flag is read there, so the CSV file is complete and the next
        // format does not begin.
        if (n == 5)
            abortFlag = true;
    };
    const ExportRunResult result = run.Run(settings, snap);
    EXPECT_EQ(result.Ending, ExportRunResult::End::Aborted);
    // Search.dtd is copied before the first format, and an abort does not take written files away.
    EXPECT_EQ(FilesIn(exportDir.folder()), (std::vector<std::string>{"Search.dtd", "results.csv"}));
    EXPECT_TRUE(host.boxes.Boxes().empty());
}

TEST_F(ExportRunTest, ASecondRunCannotStartWhileOneRuns) {
    ExportRunResult inner;
    // Starts as true, so a false can come from the refused call alone.
    bool innerHtml = true;
    host.onCheckPoint = [&](int n) {
        // ProcessMessages lets the user act during a run, and the hook plays that part. Acting at
        // the first check point alone keeps the inner calls from being repeated.
        if (n == 1) {
            ExportSettings s;
            inner = run.Run(s, snap);
            innerHtml = run.RunHtmlExport(snap);
        }
    };
    const ExportRunResult outer = run.Run(settings, snap);
    EXPECT_EQ(inner.Ending, ExportRunResult::End::Busy);
    EXPECT_FALSE(innerHtml);
    EXPECT_EQ(outer.Ending, ExportRunResult::End::Finished);
    // The outer run clears the mark at its end, so a later run can start.
    EXPECT_FALSE(run.Running());
}

TEST_F(ExportRunTest, NothingChosenStillCopiesTheDocumentTypeAndEndsTheUnattendedRun) {
    settings = ExportSettings{};
    settings.ExportToHTML = settings.ExportToXML = settings.ExportToDOC = settings.ExportToXLS = false;
    settings.ExportToCSV = settings.ExportToRTF = settings.ExportToUnicode = false;
    settings.CSV_Separator = "";  // not looked at for an unchosen format
    EXPECT_EQ(run.Run(settings, snap).Ending, ExportRunResult::End::Finished);
    EXPECT_EQ(FilesIn(exportDir.folder()), std::vector<std::string>{"Search.dtd"});
    // The gauge reaches its end although no format moved it forward.
    EXPECT_EQ(host.total.position, 100);
}

TEST(NothingFoundLog, NamesTheJobAndItsFoldersUnderOneStamp) {
    test::TempDir dir;
    // The log function gets no time, so the stamp comes from this clock.
    test::FixedClock clock{test::SampleExportMoment()};
    const std::string name = WriteNothingFoundLog(dir.folder(), "/jobs/a.tfjb", {"/data/a/", "/data/b/"}, true);
    EXPECT_EQ(name, dir.folder() + "Nothing found on 17-12-2026-13-45-07.log");
    const std::string rule(60, '-');
    // The stamp, the job file and the search paths vary; the rest is fixed text with CR LF line
    // ends.
    const std::string expected = "-----------  Tandriflex result information  ----------------\r\n" + rule +
                                 "\r\n"
                                 "Date/Time: 17-12-2026-13-45-07\r\n"
                                 "Jobfile  : /jobs/a.tfjb\r\n" +
                                 rule +
                                 "\r\n"
                                 "Search paths:\r\n"
                                 "\r\n"
                                 "/data/a/\r\n"
                                 "/data/b/\r\n"
                                 "\r\n" +
                                 rule +
                                 "\r\n"
                                 "Result:\r\n"
                                 "\r\n"
                                 "0 files are identical\r\n" +
                                 rule +
                                 "\r\n"
                                 "None of the given formats was exported. Old search results  \r\n"
                                 "are not overwritten!\r\n" +
                                 rule +
                                 "\r\n"
                                 "   Please, use other settings or try it later once again.   \r\n";
    EXPECT_EQ(FileText(name), expected);
    // A log that cannot be written is reported by an empty name.
    EXPECT_EQ(WriteNothingFoundLog(dir.folder() + "gone/", "", {}, false), "");
    // Without a job or paths the log is still written; false puts the month first.
    EXPECT_EQ(WriteNothingFoundLog(dir.folder(), "", {}, false), dir.folder() + "Nothing found on 12-17-2026-13-45-07.log");
}

}  // namespace
}  // namespace tf
