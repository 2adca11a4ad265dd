/*
 * Runs the export writers on one sample snapshot in a temporary folder and compares the files they
 * leave with golden files, with the results of parsers and, where installed, with what other
 * programs read from them. The fixture supplies the folder, a clock that stands still and the
 * snapshot, which a test alters before it calls a writer. Writers report through ExportOutcome
 * whether they succeeded and under which name, since dated names are made during the export. A
 * scripted Word stands in for the real one and logs the order of the calls.
 */
#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/export_fixture.h"
#include "support/fixed_clock.h"
#include "results/export/export_doc.h"
#include "results/export/export_gauge.h"
#include "results/export/export_html.h"
#include "results/export/export_tree_text.h"
#include "results/export/export_xls.h"
#include "results/export/export_xml.h"
#include "support/rtf_reader.h"
#include "support/test_env.h"

namespace tf {
namespace {

using test::GoldenFile;
using test::FileText;

// A program that the test can run, or empty.
std::string FindProgram(const QString& name, const QStringList& preferred = {}) {
    // A preferred path wins over the search in PATH, so /usr/bin/python3 is taken even where PATH
    // puts another python3 first. Callers treat the empty result as a reason to leave out the
    // check.
    for (const auto& p : preferred)
        if (QFileInfo(p).isExecutable())
            return p.toStdString();
    return QStandardPaths::findExecutable(name).toStdString();
}

class ExportWriters : public ::testing::Test {
protected:
    // The snapshot needs the folder's path, so it is made once dir exists. The sample has two
    // groups of two files, six nodes in all, which the row and gauge counts below rely on.
    void SetUp() override { snap = test::SampleExportSnapshot(dir.folder()); }

    // Nothing is put between the two parts: dir.folder() has to end with a slash.
    std::string Path(const std::string& name) const { return dir.folder() + name; }

    test::TempDir dir;
    // Dated file names and the creation time inside the files come from this moment, 17.12.2026
    // 13:45:07. With the real time no golden file could match.
    test::FixedClock clock{test::SampleExportMoment()};
    ExportSnapshot snap;
};

// ---- separated text -------------------------------------------------------------------------

TEST_F(ExportWriters, CsvAndUnicodeTextMatchTheGoldenFile) {
    const ExportOutcome csv = ExportCsv(snap, ";");
    const ExportOutcome uni = ExportUnicode(snap, ";");
    EXPECT_TRUE(csv.Written);
    EXPECT_TRUE(uni.Written);
    EXPECT_EQ(csv.FileName, Path("results.csv"));
    EXPECT_EQ(uni.FileName, Path("results.uni"));
    EXPECT_EQ(FileText(csv.FileName), GoldenFile("results.csv"));
    // 8-bit text in the system code page (UTF-8), no byte-order mark, not UTF-16.
    EXPECT_EQ(FileText(uni.FileName), GoldenFile("results.csv"));
}

TEST_F(ExportWriters, UnicodeTextCarriesOnlyValidUtf8WhileCsvKeepsTheBytes) {
    // The byte FF cannot occur in UTF-8. The .csv keeps it as it is, while the .uni gets EF BF BD,
    // the UTF-8 form of the replacement character U+FFFD. The escape ends before the "n", which is
    // no hex digit.
    snap.Groups[0].Files[0].Data.Name = "bad\xFFname";
    snap.Groups.resize(1);
    ExportCsv(snap, ",");
    ExportUnicode(snap, ",");
    EXPECT_NE(FileText(Path("results.csv")).find(",bad\xFFname,"), std::string::npos);
    EXPECT_NE(FileText(Path("results.uni")).find(",bad\xEF\xBF\xBDname,"), std::string::npos);
}

TEST_F(ExportWriters, AnEmptyTreeGivesTheHeaderLineWithoutPadding) {
    // Without groups the header is still written, as one line with its line end, and the export
    // does not fail.
    snap.Groups.clear();
    ExportCsv(snap, ";");
    EXPECT_EQ(FileText(Path("results.csv")), "Hash / Dateiname;Gr\u00F6sse (Bytes);Dateipfad;Letzte \u00C4nderung\r\n");
}

TEST_F(ExportWriters, DatedNamesFollowTheUserFormats) {
    snap.DatedNames = true;
    EXPECT_EQ(ExportCsv(snap, ";").FileName, Path("17-12-2026-13-45-07.csv"));
    // The clock has not moved, so only the locale changes the name: day first becomes month first.
    snap.GermanLocale = false;
    EXPECT_EQ(ExportCsv(snap, ";").FileName, Path("12-17-2026-13-45-07.csv"));
    // The name handed in gives way to the dated one, so a caller has to take the path from the
    // outcome and not from its own argument.
    EXPECT_EQ(ExportXls(Path("results.xls"), snap, NoGauge()).FileName, Path("12-17-2026-13-45-07.xls"));
    EXPECT_EQ(ExportDoc(snap, NoGauge()).FileName, Path("12-17-2026-13-45-07.doc"));
    // Revision 1.0 keeps its fixed name whatever the preference says.
    EXPECT_EQ(ExportXml(1, snap, NoGauge()).FileName, Path("results.xml"));
}

// ---- RTF of the tree --------------------------------------------------------------------------

TEST_F(ExportWriters, TreeRtfMatchesTheGoldenFileAndParsesBack) {
    const ExportOutcome rtf = ExportRtf(snap);
    ASSERT_TRUE(rtf.Written);
    const std::string text = FileText(rtf.FileName);
    EXPECT_EQ(text, GoldenFile("results.rtf"));

    const test::RtfDocument doc = test::ParseRtf(text);
    ASSERT_TRUE(doc.Valid);
    // One header row, then a row for each of the two groups and the four files: 1 + 2 + 4. Row 5
    // is therefore the first file of the second group.
    ASSERT_EQ(doc.Rows.size(), 7u);
    EXPECT_EQ(doc.Rows[0], (std::vector<std::string>{"Hash / Dateiname", "Gr\u00F6sse (Bytes)", "Dateipfad",
                                                     "Letzte \u00C4nderung"}));
    EXPECT_EQ(doc.Rows[1], (std::vector<std::string>{"9E107D9D372BB6826BD81D3542A419D6", "", "", ""}));
    // The tab before the name sets files apart from the checksum row of their group, which has
    // text in its first cell only.
    EXPECT_EQ(doc.Rows[2], (std::vector<std::string>{"\tTom & Jerry <1>.txt", "1000", "/data/M\u00FCller/",
                                                     "05.03.2026 14:30:15"}));
    EXPECT_EQ(doc.Rows[5][2], "/home/u/\u4E2D/");
}

TEST_F(ExportWriters, TreeRtfPaintsSystemFoldersRedOnlyWithoutFolderProtection) {
    snap.FolderProtection = false;
    ExportRtf(snap);
    const test::RtfDocument doc = test::ParseRtf(FileText(Path("results.rtf")));
    ASSERT_TRUE(doc.Valid);
    ASSERT_EQ(doc.Colors.size(), 4u);  // default, black, navy, red
    EXPECT_EQ(doc.Colors[3], 0xFF0000u);
    bool sawRed = false;
    // The run is found by its text. If the folder does not turn up at all, sawRed stays false and
    // the test fails just as it does for a wrong colour.
    for (const auto& p : doc.Paragraphs)
        for (const auto& r : p.Runs)
            if (r.Text == "/proc/x/") {
                sawRed = r.Color == 0xFF0000u && r.Bold;
            }
    // The tree's rows end with \row, not \par: all runs land in the closing paragraph.
    EXPECT_TRUE(sawRed);
}

// ---- HTML ---------------------------------------------------------------------------------------

TEST_F(ExportWriters, HtmlMatchesTheGoldenFile) {
    // The page begins with this header, and ExportHtml refuses to write without it. Two lines are
    // the least it accepts.
    dir.write("Header.css", "<html><head><title>t</title></head>\n<body>\n");
    struct Steps : ExportGauge {
        int steps = 0, position = -1, maximum = -1;
        void Setup(int p, int, int m) override { position = p, maximum = m; }
        // A step leaves position alone, so the 6 checked below has to be set explicitly by the
        // writer and cannot be the sum of steps.
        void StepIt() override { ++steps; }
        void SetPosition(int p) override { position = p; }
    } gauge;
    const ExportOutcome html = ExportHtml(snap, gauge);
    ASSERT_TRUE(html.Written);
    EXPECT_EQ(html.FileName, Path("Results.html"));
    EXPECT_EQ(FileText(html.FileName), GoldenFile("Results.html"));
    EXPECT_EQ(gauge.steps, 1);  // six nodes: a step at the fifth
    EXPECT_EQ(gauge.position, 6);
    EXPECT_EQ(gauge.maximum, 6);
}

TEST_F(ExportWriters, HtmlNeedsAHeaderOfTwoLinesAndLeavesTheOldPageOtherwise) {
    struct Case {
        const char* name;
        const char* header;  // null: no file
    };
    // The third header ends in a line break, yet it still counts as one line: the break alone does
    // not open a second.
    const Case cases[] = {{"missing", nullptr}, {"empty", ""}, {"one line", "<html><body>\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the header of the round before; in the first round there is none, which
        // remove() accepts without an error.
        std::filesystem::remove(Path("Header.css"));
        if (c.header)
            dir.write("Header.css", c.header);
        // Put back in each round. That it survives shows the header is checked before the page is
        // opened for writing, since opening would have emptied it.
        dir.write("Results.html", "old page");
        EXPECT_FALSE(ExportHtml(snap, NoGauge()).Written);
        EXPECT_EQ(FileText(Path("Results.html")), "old page");
    }
}

TEST_F(ExportWriters, ShippedHeaderOpensTheDocument) {
    // The header is looked up in the program folder, the page goes to the export folder; only the
    // first is moved here.
    snap.ProgramFolder = test::SourceDir() + "/data/";
    ASSERT_TRUE(ExportHtml(snap, NoGauge()).Written);
    const std::string page = FileText(Path("Results.html"));
    // rfind with position 0 can match at the very start only, so this asks whether the page begins
    // with the doctype.
    EXPECT_EQ(page.rfind("<!DOCTYPE", 0), 0u);
    EXPECT_NE(page.find("<body>"), std::string::npos);
    // The closing tag has 8 characters and the line end 2, hence the 10. The writer adds nothing
    // after the table.
    EXPECT_EQ(page.substr(page.size() - 10), "</table>\r\n");
}

// ---- XML ----------------------------------------------------------------------------------------

TEST_F(ExportWriters, XmlRevisionsMatchTheGoldenFiles) {
    // Both revisions go to the same folder; their names differ, so the second export leaves the
    // first file in place.
    const ExportOutcome one = ExportXml(1, snap, NoGauge());
    const ExportOutcome two = ExportXml(2, snap, NoGauge());
    ASSERT_TRUE(one.Written);
    ASSERT_TRUE(two.Written);
    EXPECT_EQ(FileText(one.FileName), GoldenFile("results.xml"));
    // Dated whatever the preference says; the name without its extension is the UID.
    EXPECT_EQ(two.FileName, Path("17-12-2026-13-45-07.xml"));
    EXPECT_EQ(FileText(two.FileName), GoldenFile("17-12-2026-13-45-07.xml"));
}

TEST_F(ExportWriters, XmlRevision2ValidatesAgainstTheShippedDtd) {
    const std::string xmllint = FindProgram(QStringLiteral("xmllint"));
    if (xmllint.empty())
        GTEST_SKIP() << "xmllint (Debian package libxml2-utils) is not installed";
    const std::string dtd = test::SourceDir() + "/data/Search.dtd";
    // A name that needs a CDATA split and a character beyond Latin-1, and a priority element.
    snap.Groups[0].Files[0].Data.Name = "a]]>b \u0141.txt";
    // The file ends in ".txt" and the entry says ".TXT", so the PRIORITY element checked at the
    // end also depends on a match that ignores case.
    snap.UsePriority = true;
    snap.Priorities = {{".TXT", "3"}};
    const ExportOutcome two = ExportXml(2, snap, NoGauge());
    ASSERT_TRUE(two.Written);
    std::string out, err;
    // xmllint ends with 0 only if the file is well formed and valid against the given DTD; its
    // messages land in err and are shown on failure.
    EXPECT_EQ(test::RunProgram(xmllint, {"--noout", "--dtdvalid", dtd, two.FileName}, {}, &out, &err), 0) << err;
    // The parsed text equals the name.
    ASSERT_EQ(test::RunProgram(xmllint, {"--xpath", "string(//FILE[1]/NAME)", two.FileName}, {}, &out, &err), 0) << err;
    // The line break comes from xmllint's own output, not from the name.
    EXPECT_EQ(out, "a]]>b \u0141.txt\n");
    test::RunProgram(xmllint, {"--xpath", "string(//FILE[1]/PRIORITY)", two.FileName}, {}, &out, &err);
    EXPECT_EQ(out, "3\n");
}

TEST_F(ExportWriters, XmlPrioritiesMatchEveryRowOfTheExtensionCaselessly) {
    snap.UsePriority = true;
    // The grid's last row, empty, is where a new entry is typed.
    snap.Priorities = {{".doc", "5"}, {".txt", "1"}, {".DOC", "7"}, {"", "9"}, {"", ""}};
    // A name without an extension matches the entry whose extension is empty and gets 9. The last
    // entry matches too, but its priority is empty and gives no element.
    snap.Groups[1].Files[1].Data.Name = "README";
    ExportXml(2, snap, NoGauge());
    const std::string xml = FileText(Path("17-12-2026-13-45-07.xml"));
    // "Grüße.doc" matches ".doc" and ".DOC" and so gets two elements, in the order of the list. FC
    // and DF are the single Latin-1 bytes for the two letters. The literal is split after DF
    // because the "e" that follows is a hex digit and would be read as part of the escape.
    EXPECT_NE(xml.find("Gr\xFC\xDF" "e.doc]]></NAME>\r\n<SIZE>536870912</SIZE>\r\n<DATES>24.12.2024 08:05:09</DATES>\r\n"
                       "<PRIORITY>5</PRIORITY>\r\n<PRIORITY>7</PRIORITY>\r\n</FILE>"),
              std::string::npos);
    EXPECT_NE(xml.find("README]]></NAME>\r\n<SIZE>536870912</SIZE>\r\n<DATES>01.07.2023 23:59:59</DATES>\r\n"
                       "<PRIORITY>9</PRIORITY>\r\n</FILE>"),
              std::string::npos);
}

TEST_F(ExportWriters, DuplicateSpaceSkipsFirstFilesAndHandledOnes) {
    // The 1000 is the second file of the first group. The second group adds nothing, although its
    // files have 536870912 bytes each.
    EXPECT_EQ(SumDuplicateSpace(snap), 1000u);
    ExportSnapshot three;
    three.Groups.push_back({"A", {}});
    for (int i = 0; i < 3; ++i) {
        ExportFile f;
        f.Data.Size = 100;
        three.Groups[0].Files.push_back(f);
    }
    // Three copies of 100 bytes: the first is the one to keep, the other two count, 2 * 100.
    EXPECT_EQ(SumDuplicateSpace(three), 200u);
    // A file without a check box has been handled already and frees no more space, so only the
    // third one is left.
    three.Groups[0].Files[1].HasCheckBox = false;
    EXPECT_EQ(SumDuplicateSpace(three), 100u);
    three.Groups[0].Files[0].HasCheckBox = false;  // the first never counts anyway
    EXPECT_EQ(SumDuplicateSpace(three), 100u);
}

TEST(XmlRevision, OnlyTheTextTwoChoosesRevision2) {
    // The text is compared as it stands, neither trimmed nor read as a number: " 2" and "2.0" fall
    // back to revision 1 like the empty text.
    for (const char* text : {"1", "2.0", " 2", "", "20"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(XmlRevisionOf(text), 1);
    }
    EXPECT_EQ(XmlRevisionOf("2"), 2);
}

TEST_F(ExportWriters, AnExportIntoAMissingFolderWritesNothing) {
    snap.ExportFolder = dir.folder() + "gone/";
    // With a usable header in place, the HTML export can fail only because of the folder and not
    // for want of a header.
    dir.write("Header.css", "a\nb\n");
    EXPECT_FALSE(ExportCsv(snap, ";").Written);
    EXPECT_FALSE(ExportRtf(snap).Written);
    EXPECT_FALSE(ExportHtml(snap, NoGauge()).Written);
    EXPECT_FALSE(ExportXml(1, snap, NoGauge()).Written);
    EXPECT_FALSE(ExportXml(2, snap, NoGauge()).Written);
    EXPECT_FALSE(ExportDoc(snap, NoGauge()).Written);
    // This writer takes its target as an argument, so the missing folder has to be named here as
    // well.
    EXPECT_FALSE(ExportXls(snap.ExportFolder + "results.xls", snap, NoGauge()).Written);
    // The writers do not create the folder on their own.
    EXPECT_FALSE(std::filesystem::exists(snap.ExportFolder));
}

// ---- XLS ----------------------------------------------------------------------------------------

uint16_t U16(const std::string& b, size_t at) {
    // The low byte comes first in the file. The casts keep a byte such as FF from turning into a
    // negative number that would fill the upper bits. The caller sees to it that at + 1 is still
    // inside b.
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

TEST_F(ExportWriters, XlsRecordsAreLaidOutAsTheFormatWants) {
    const ExportOutcome xls = ExportXls(Path("results.xls"), snap, NoGauge());
    ASSERT_TRUE(xls.Written);
    const std::string b = FileText(xls.FileName);
    // The BOF takes 4 bytes of header and 16 of data, so the next record starts at byte 20; substr
    // would throw if b were shorter than that.
    ASSERT_GT(b.size(), 20u);
    // The workbook's BOF, version 8 (Unicode texts), then the code page UTF-16.
    EXPECT_EQ(b.substr(0, 8), std::string("\x09\x08\x10\x00\x00\x06\x05\x00", 8));
    EXPECT_EQ(b.substr(20, 6), std::string("\x42\x00\x02\x00\xB0\x04", 6));
    EXPECT_EQ(b.substr(b.size() - 4), std::string("\x0A\x00\x00\x00", 4));
    // The size 1000 of row 5 as an RK integer: 1000 * 4 + 2.
    const std::string rk("\x7E\x02\x0A\x00\x05\x00\x02\x00\x00\x00\xA2\x0F\x00\x00", 14);
    EXPECT_NE(b.find(rk), std::string::npos);
    // 2^29 bytes do not fit the RK form: a NUMBER record.
    EXPECT_NE(b.find(std::string("\x03\x02\x0E\x00\x08\x00\x02\x00\x00\x00", 10)), std::string::npos);

    // In this list 252 is the table of shared texts, 253 a cell naming one of them, 638 an RK
    // number and 515 a NUMBER. A wrong length field in any record throws the walk off and shows as
    // a different list.
    std::string walk;  // the record types in order
    size_t sheetAt = 0;
    for (size_t at = 0; at + 4 <= b.size(); at += 4 + U16(b, at + 2)) {
        walk += std::to_string(U16(b, at)) + " ";
        // The BOUNDSHEET record begins with the place of the sheet in the file, 32 bits with the
        // low half first. The upper half is widened before the shift so that it cannot overflow an
        // int.
        if (U16(b, at) == 0x0085)
            sheetAt = U16(b, at + 4) | size_t{U16(b, at + 6)} << 16;
    }
    // Workbook: BOF, CODEPAGE, BOUNDSHEET, SST, EOF; sheet: BOF, seven title labels, group 1 (label),
    // two files (label, RK, label, label), group 2, a file with a NUMBER twice, EOF.
    const std::string expected = "2057 66 133 252 10 2057 253 253 253 253 253 253 253 253 253 638 253 253 253 638 253 253 253 "
                                 "253 515 253 253 253 515 253 253 10 ";
    EXPECT_EQ(walk, expected);
    // Keeps substr inside the file. Had no BOUNDSHEET been found, sheetAt would be 0 and the next
    // check would still fail, as the workbook's BOF has 05 where the sheet's has 10.
    ASSERT_LT(sheetAt + 8, b.size());
    EXPECT_EQ(b.substr(sheetAt, 8), std::string("\x09\x08\x10\x00\x00\x06\x10\x00", 8));  // the sheet's BOF
}

// The shared table goes on in CONTINUE records past 8224 bytes without cutting a character in two.
TEST(XlsStrings, ALargeTableContinuesBetweenCharacters) {
    XlsStrings strings;
    // U+1F600 takes two UTF-16 units, so 3000 of them make 12000 bytes: too much for one record of
    // 8224 and little enough for two.
    std::string emojis;
    for (int i = 0; i < 3000; ++i)
        emojis += "\U0001F600";
    EXPECT_EQ(strings.Add("a"), 0u);
    // Add returns the place of the text in the table, which is what a cell stores; a text seen
    // before gets its old place back.
    EXPECT_EQ(strings.Add(emojis), 1u);
    EXPECT_EQ(strings.Add("a"), 0u);  // once in the table
    std::string b;
    strings.Write(b);
    std::vector<std::pair<uint16_t, std::string>> records;
    // Cuts the output into pairs of type and data, again by the length in each header.
    for (size_t at = 0; at + 4 <= b.size(); at += 4 + U16(b, at + 2))
        records.emplace_back(U16(b, at), b.substr(at + 4, U16(b, at + 2)));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].first, 0x00FC);
    EXPECT_EQ(records[1].first, 0x003C);
    EXPECT_LE(records[0].second.size(), 8224u);
    // Each call of Add counts as one cell, so "a" counts twice here and once in the number of
    // texts below.
    EXPECT_EQ(U16(records[0].second, 0), 3u);  // cells naming a text
    EXPECT_EQ(U16(records[0].second, 4), 2u);  // texts
    EXPECT_EQ(records[1].second[0], '\1');     // the rest of the text begins with its flags again
    // The first unit after the flags byte. D800 to DBFF is the first half of a pair; a second
    // half, DC00 to DFFF, would mean that its partner stayed behind in the record before.
    const uint16_t first = U16(records[1].second, 1);
    EXPECT_TRUE(first >= 0xD800 && first < 0xDC00) << "a pair was cut";
}

TEST_F(ExportWriters, XlsReadsBackWithAnIndependentReader) {
    const std::string python = FindProgram(QStringLiteral("python3"), {QStringLiteral("/usr/bin/python3")});
    // A python3 without the module is as good as none: the import then ends with an error code and
    // the test is skipped.
    if (python.empty() || test::RunProgram(python, {"-c", "import xlrd"}) != 0)
        GTEST_SKIP() << "python3 with xlrd (Debian package python3-xlrd) is not installed";
    ASSERT_TRUE(ExportXls(Path("results.xls"), snap, NoGauge()).Written);
    // Each row is printed with its cells joined by bars. Numbers go through repr, so a size stored
    // as a number reads "1000.0", while one stored as text would read "1000". The log goes to
    // /dev/null to keep xlrd's remarks out of the compared output.
    const std::string script =
        "import sys, xlrd\n"
        "s = xlrd.open_workbook(sys.argv[1], logfile=open('/dev/null', 'w')).sheet_by_index(0)\n"
        "for r in range(s.nrows):\n"
        "    print('|'.join(repr(c.value) if c.ctype == xlrd.XL_CELL_NUMBER else c.value for c in s.row(r)))\n";
    std::string out, err;
    // With -c the script itself is an argument, so the workbook's path arrives as sys.argv[1].
    ASSERT_EQ(test::RunProgram(python, {"-c", script, Path("results.xls")}, {}, &out, &err), 0) << err;
    const QString expected = QString::fromUtf8(
        "Tandriflex Prevalux Exportdatei||||\n"
        "Erstellt am:17.12.2026 13:45:07||||\n"
        "||||\n"
        "Hash:|Dateiname:|Dateigr\u00F6\u00DFe:|Dateipfad:|Letzte \u00C4nderung\n"
        "9E107D9D372BB6826BD81D3542A419D6||||\n"
        "|Tom & Jerry <1>.txt|1000.0|/data/M\u00FCller/|05.03.2026 14:30:15\n"
        "|say \"hi\";now.txt|1000.0|/data/plain/|02.01.2025\n"
        "E4D909C290D0FB1CA068FFADDF22CBD0||||\n"
        "|Gr\u00FC\u00DFe.doc|536870912.0|/home/u/\u4E2D/|24.12.2024 08:05:09\n"
        "|x.doc|536870912.0|/proc/x/|01.07.2023 23:59:59\n");
    EXPECT_EQ(out, expected.toStdString());
}

// Names outside code page 1252 came back as "???": each reader shows them as they are on disk.
TEST_F(ExportWriters, XlsKeepsNamesOutsideEveryCodePage) {
    // Characters of the basic plane, one that needs a surrogate pair, and plain Western letters,
    // so that the wider texts are checked next to one that code page 1252 could hold.
    const std::vector<std::string> names = {"\u65E5\u672C\u8A9E.txt", "\U0001F600 smile.png", "Gr\u00FC\u00DFe \u00C4rger.doc"};
    snap.Groups.resize(1);
    snap.Groups[0].Files.resize(1);
    // A copy, because the list it comes from is emptied next. It lends its size and date to the
    // three files.
    ExportFile file = snap.Groups[0].Files[0];
    snap.Groups[0].Files.clear();
    for (const auto& name : names) {
        file.Data.Name = name;
        file.Folder = "/data/\u5199\u771F/";
        snap.Groups[0].Files.push_back(file);
    }
    ASSERT_TRUE(ExportXls(Path("names.xls"), snap, NoGauge()).Written);
    // Name and folder are compared for both readers, in the same form, so one expected text serves
    // them.
    std::string expected;
    for (const auto& name : names)
        expected += name + "|/data/\u5199\u771F/\n";

    std::string out, err;
    const std::string python = FindProgram(QStringLiteral("python3"), {QStringLiteral("/usr/bin/python3")});
    // Without xlrd this half is passed over silently and LibreOffice may still do its part; the
    // test is reported as skipped only when that is absent.
    if (!python.empty() && test::RunProgram(python, {"-c", "import xlrd"}) == 0) {
        // Rows 0 to 3 are titles and row 4 holds the checksum, so the files start at row 5, with
        // the name in column 1 and the folder in column 3. The bytes are encoded by hand because
        // print would depend on the locale of the machine.
        const std::string script =
            "import sys, xlrd\n"
            "s = xlrd.open_workbook(sys.argv[1], logfile=open('/dev/null', 'w')).sheet_by_index(0)\n"
            "sys.stdout.buffer.write(''.join(s.cell_value(r, 1) + '|' + s.cell_value(r, 3) + '\\n' for r in range(5, s.nrows)).encode())\n";
        ASSERT_EQ(test::RunProgram(python, {"-c", script, Path("names.xls")}, {}, &out, &err), 0) << err;
        EXPECT_EQ(out, expected) << "xlrd";
    }
    const std::string office = FindProgram(QStringLiteral("soffice"), {QStringLiteral("/usr/bin/soffice")});
    if (office.empty())
        GTEST_SKIP() << "LibreOffice (Debian package libreoffice-calc-nogui) is not installed";
    // Its own profile in the test's folder, so that no user's settings are read or written.
    ASSERT_EQ(test::RunProgram(office,
                               {"-env:UserInstallation=file://" + dir.folder() + "lo", "--headless", "--convert-to",
                                "csv:Text - txt - csv (StarCalc):124,34,76", "--outdir", dir.folder(), Path("names.xls")},
                               {}, &out, &err),
              0)
        << err;
    // The conversion names its output after the workbook. The cells are separated by a bar,
    // character 124 in the filter options, which does not occur in the names used here.
    std::string csv = FileText(Path("names.csv"));
    std::string got;
    size_t line = 0;
    for (size_t at = 0; at < csv.size();) {
        // The last line may lack its line break: end is then npos, the rest of the text is the row
        // and at moves to the end, which stops the loop.
        const size_t end = csv.find('\n', at);
        const std::string row = csv.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? csv.size() : end + 1;
        // Skips the four title rows and the checksum row, the same five as in the Python script.
        if (line++ < 5)
            continue;
        // Columns: hash|name|size|folder|date.
        std::vector<std::string> cells;
        // Empty cells are kept, which holds the columns in place: "|x|5|/d/|t" gives an empty cell
        // 0, the name in cell 1 and the folder in cell 3.
        for (size_t from = 0;;) {
            const size_t bar = row.find('|', from);
            cells.push_back(row.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        // A shorter row is left out rather than read past its end; the comparison then fails for
        // the missing line.
        if (cells.size() >= 4)
            got += cells[1] + "|" + cells[3] + "\n";
    }
    EXPECT_EQ(got, expected) << "LibreOffice";
}

TEST_F(ExportWriters, XlsOfATreeTooLargeForItsRowsFailsWithoutOverwritingRows) {
    ExportSnapshot big;
    big.ExportFolder = dir.folder();
    big.DatedNames = false;
    // Groups without files take one row each. The titles fill rows 0 to 3, so group 0 lands in row
    // 4, group 65531 in row 65535, the last there is, and group 65532 finds no room.
    const int groups = 65533;  // one node more than fits below the title rows
    big.Groups.resize(groups);
    // The checksums are all different, so each group adds a text of its own and the number of the
    // text in a cell tells which group it shows.
    for (int i = 0; i < groups; ++i)
        big.Groups[i].Checksum = std::to_string(i);
    const ExportOutcome xls = ExportXls(Path("results.xls"), big, NoGauge());
    // Unlike an export into a missing folder, this failure leaves a file behind, and it is
    // properly ended, as the last check shows.
    EXPECT_FALSE(xls.Written);
    const std::string b = FileText(xls.FileName);
    // The rows that fit are kept, the last in row 65535 naming text 7 + 65531 (after the seven title
    // texts); no node went to row 0 again.
    const std::string lastLabel("\xFD\x00\x0A\x00\xFF\xFF\x00\x00\x00\x00\x02\x00\x01\x00", 14);
    // 7 + 65531 = 65538 = 00010002, written as 02 00 01 00. The number no longer fits 16 bits, so
    // this also shows that its upper half is stored.
    EXPECT_NE(b.find(lastLabel), std::string::npos);
    // The table keeps texts as UTF-16 with the low byte first, so a digit is found as its own byte
    // followed by a zero.
    const auto units = [](const char* text) {
        std::string u;
        for (const char* c = text; *c; ++c)
            u += std::string(1, *c) + '\0';
        return u;
    };
    EXPECT_NE(b.find(units("65531")), std::string::npos);
    EXPECT_EQ(b.find(units("65532")), std::string::npos);
    EXPECT_EQ(b.substr(b.size() - 4), std::string("\x0A\x00\x00\x00", 4));
}

// ---- Word document ----------------------------------------------------------------------------

TEST_F(ExportWriters, WordDocumentParsesBackAsTheTypedParagraphs) {
    snap.Groups.resize(1);
    // Without a factory argument the document comes out as RTF under the name .doc, which is why
    // the RTF parser can read it.
    const ExportOutcome doc = ExportDoc(snap, NoGauge());
    ASSERT_TRUE(doc.Written);
    EXPECT_EQ(doc.FileName, Path("Results.doc"));
    const test::RtfDocument rtf = test::ParseRtf(FileText(doc.FileName));
    ASSERT_TRUE(rtf.Valid);
    std::vector<std::string> texts;
    for (const auto& p : rtf.Paragraphs)
        texts.push_back(p.Text());
    const std::vector<std::string> expected = {
        "Tandriflex Prevalux Exportdatei, erstellt am 17.12.2026 13:45:07",
        "Version: 1.0.0.1",
        "",
        "Hash: 9E107D9D372BB6826BD81D3542A419D6",
        "",
        "Dateiname: Tom & Jerry <1>.txt",
        "Dateigr\u00F6\u00DFe: 1000",
        "Dateipfad: /data/M\u00FCller/",
        "Letzte \u00C4nderung: 05.03.2026 14:30:15",
        "",
        "Dateiname: say \"hi\";now.txt",
        "Dateigr\u00F6\u00DFe: 1000",
        "Dateipfad: /data/plain/",
        "Letzte \u00C4nderung: 02.01.2025",
        "",
    };
    EXPECT_EQ(texts, expected);
    const auto& title = rtf.Paragraphs[0].Runs.at(0);
    EXPECT_EQ(title.Font, "Times New Roman");
    EXPECT_EQ(title.HalfPoints, 24);
    EXPECT_TRUE(title.Bold && title.Underline);
    const auto& hash = rtf.Paragraphs[3].Runs.at(0);
    EXPECT_EQ(hash.Font, "Arial");
    EXPECT_EQ(hash.HalfPoints, 20);
    EXPECT_TRUE(hash.Bold && hash.Underline);
    // 16711680 is FF0000; with blue in the top byte that is 0000FF once the parser gives it as
    // red-green-blue.
    EXPECT_EQ(hash.Color, 0x0000FFu);  // 16711680 read blue-green-red: blue
    const auto& line = rtf.Paragraphs[5].Runs.at(0);
    EXPECT_EQ(line.HalfPoints, 16);
    EXPECT_FALSE(line.Bold || line.Underline);
    EXPECT_EQ(line.Color, 0u);
}

// Records the calls and fails the one asked for.
class ScriptedWord final : public WordApplication {
public:
    // The log is held by reference and belongs to the test, because the writer owns this object
    // and the calls are compared after it is gone.
    ScriptedWord(std::vector<std::string>& log, std::string failAt, int split, std::vector<int> viewTypes)
        : log_(log), failAt_(std::move(failAt)), split_(split), viewTypes_(std::move(viewTypes)) {}

    bool DocumentsAdd() override { return Call("DocumentsAdd"); }
    bool SetVisible(bool) override { return Call("SetVisible"); }
    // The value is handed out even when this call is the one to fail; only the result tells the
    // two apart.
    bool SplitSpecial(int& v) override { return v = split_, Call("SplitSpecial"); }
    bool ClosePane(int pane) override { return Call("ClosePane " + std::to_string(pane)); }
    // Each read takes the next entry of the list, so a test can see how often the view is asked
    // for. Past the end of the list the answer is 0.
    bool ViewType(int& t) override {
        t = reads_ < viewTypes_.size() ? viewTypes_[reads_] : 0;
        ++reads_;
        return Call("ViewType");
    }
    bool SetViewType(int t) override { return Call("SetViewType " + std::to_string(t)); }
    bool SetSeekView(int) override { return Call("SetSeekView"); }
    bool SetFontName(const std::string&) override { return Call("Font"); }
    bool SetFontSize(int) override { return Call("Font"); }
    bool SetFontBold(bool) override { return Call("Font"); }
    bool SetFontUnderline(bool) override { return Call("Font"); }
    bool SetFontColor(int32_t) override { return Call("Font"); }
    bool TypeText(const std::string&) override { return Call("TypeText"); }
    bool TypeParagraph() override { return Call("TypeParagraph"); }
    bool SaveAs(const std::string&) override { return Call("SaveAs"); }
    bool Quit() override { return Call("Quit"); }

private:
    // Font and text calls are left out of the log, since their number grows with the tree and
    // would bury the order under test. An empty failAt_ equals no name, so nothing fails. Calls
    // with a number are matched with it, as in "SetViewType 3".
    bool Call(const std::string& name) {
        if (name != "Font" && name != "TypeText" && name != "TypeParagraph")
            log_.push_back(name);
        return name != failAt_;
    }
    std::vector<std::string>& log_;
    std::string failAt_;
    int split_;
    std::vector<int> viewTypes_;
    size_t reads_ = 0;
};

TEST_F(ExportWriters, WordIsDrivenThroughTheViewAndAlwaysToldToQuit) {
    struct Case {
        const char* name;
        std::string failAt;
        int split;
        std::vector<int> viewTypes;
        bool written;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> start = {"DocumentsAdd", "SetVisible", "SplitSpecial"};
    // Puts the three calls that open every case in front of the ones that differ.
    const auto with = [&start](std::vector<std::string> rest) {
        std::vector<std::string> all = start;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    // The view is read again for each comparison: 1 at the first read, 2 at the second or 5 at the
    // third ends the reading and switches to 3. Three reads without such a match, as with 3, 3, 3,
    // leave the view as it is. A split other than 0 has pane 2 closed first. A refused save or
    // quit makes the export count as not written, and Quit is called in either case.
    const Case cases[] = {
        {"normal view", "", 0, {1}, true, with({"ViewType", "SetViewType 3", "SetSeekView", "SaveAs", "Quit"})},
        {"split, outline view", "", 1, {4, 2}, true,
         with({"ClosePane 2", "ViewType", "ViewType", "SetViewType 3", "SetSeekView", "SaveAs", "Quit"})},
        {"print layout stays", "", 0, {3, 3, 3}, true,
         with({"ViewType", "ViewType", "ViewType", "SetSeekView", "SaveAs", "Quit"})},
        {"save refused", "SaveAs", 0, {3, 3, 5}, false,
         with({"ViewType", "ViewType", "ViewType", "SetViewType 3", "SetSeekView", "SaveAs", "Quit"})},
        {"quit refused", "Quit", 0, {1}, false, with({"ViewType", "SetViewType 3", "SetSeekView", "SaveAs", "Quit"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        // Makes a fresh object for each export, so the reads of the view start again at the first
        // entry.
        const WordFactory factory = [&] { return std::make_unique<ScriptedWord>(log, c.failAt, c.split, c.viewTypes); };
        EXPECT_EQ(ExportDoc(snap, NoGauge(), factory).Written, c.written);
        EXPECT_EQ(log, c.calls);
    }
    // No Word at all: nothing to quit, the gauge at its end.
    struct Last : ExportGauge {
        int position = -1;
        void SetPosition(int p) override { position = p; }
    } gauge;
    // The factory's null pointer stands for a machine on which Word cannot be started.
    EXPECT_FALSE(ExportDoc(snap, gauge, [] { return std::unique_ptr<WordApplication>(); }).Written);
    // 6 is the number of nodes, so the gauge does not stay half full after a failure.
    EXPECT_EQ(gauge.position, 6);
}

}  // namespace
}  // namespace tf
