/*
 * Checks how a JobSettings becomes an INI job file and comes back, mostly through exact
 * comparisons of whole jobs or file texts. Small cases go through Read, which parses a string
 * without touching the disk; the others use WriteJobFile and ReadJobFile in a temporary folder.
 * Reading is lenient with values, which fall back to defaults or are clamped, but strict about the
 * signature. Writing refuses what could not be stored faithfully and reports a status with the
 * offending text. The later tests cover resolving a file name and turning a job into a search of
 * one folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/job/job_file.h"
#include "services/inifile.h"
#include "support/fixed_clock.h"
#include "support/test_env.h"

namespace tf {
namespace {

using J = JobSettings;

// Handed to the readers as the day for missing or unusable dates, so the expected values do not
// depend on when the tests run. Day 0 is 30 December 1899.
constexpr int32_t kToday = 45292;  // 1 January 2024

// Parses the text in memory and turns it into a job. The base supplies the fields that a job file
// has no key for, and the fixed day replaces the clock.
J Read(const std::string& text, const J& base = J{}) {
    IniFile ini;
    ini.SetText(text);
    return JobFromIni(ini, base, kToday);
}

// Ends in a line feed, so a case can append text that starts with a section of its own.
const std::string kSignatureLine = "[Header]\nSignature=##Tandriflex-Projectfile##\n";

// A job in which every setting differs from its initial state.
J EveryKeyChanged(const std::string& fileName) {
    J j;
    // Outer blanks, quotes, "=" and ";" all mean something in an INI file and must survive as
    // plain text. A "[" is left out because saving refuses a description that contains one.
    j.SetDescription("  \"Fotos\" 2024] = ; alle  ");
    j.Ed_filename = fileName;
    // The repeated path must come back twice and in place: unlike the excludes, this list is
    // neither sorted nor freed of duplicates.
    j.lb_paths = {"/data/photos/", " /with outer blanks/ ", "/data/photos/", "/tmp/ünïcode/"};
    j.chk_recursive = false;
    j.chk_files_all = false;
    // Reading strips a surrounding pair of quotes, so a mask that really has them must be
    // protected on writing. The empty last item must not be taken for a missing one.
    j.lb_files = {"*.jpg", "'quoted'", ""};
    j.MaskKind.SetItemIndex(J::rd_regular);
    j.chk_files_UseAttr = true;
    j.chk_files_hidden = false;
    j.chk_files_system = true;
    j.chk_files_readonly = false;
    j.chk_files_archive = false;
    j.chk_files_compressed = false;
    j.chk_files_UseSizes = true;
    j.SizeMode.SetItemIndex(J::chk_files_sizerange);
    j.ed_abs_size = "123";
    j.ed_size_upto = "4";
    // Sizes are held as the typed text, so even text that is no number has to come back unchanged.
    j.ed_size_smaller = "not a number";
    j.ed_range_start = "5";
    j.ed_range_end = "60";
    j.chk_files_UseDates = true;
    j.DateMode.SetItemIndex(J::rd_date_abs);
    j.dt_abs = 45000;
    // Day 2 and kLastDayNumber must both be accepted as they stand; a day the reader finds out of
    // range would return as today and break the comparison.
    j.dt_from = 2;
    j.dt_to = kLastDayNumber;
    j.DateKind.SetItemIndex(J::rd_access);
    // Added out of order on purpose: "old" sorts before "tmp". The mixed check states show whether
    // each status travels with its own text.
    j.lb_excludes.Add("/data/photos/tmp/", true);
    j.lb_excludes.Add("/data/photos/old/", false);
    j.lb_excludes.Add("thumbs.db", true);
    j.grp_calc.SetItemIndex(J::CalcSha1);
    j.chk_use_vorthane = false;
    j.chk_b2b = true;
    // These two must stay opposites. A file with both set is read back with only the secure one,
    // so such a job could not pass the round trip.
    j.chk_use_secure = false;
    j.chk_use_unsecure = true;
    j.chk_filename_noext = false;
    j.chk_filename_ext = true;
    j.chk_filesize = true;
    j.chk_filedate = true;
    j.chk_export_auto = true;
    j.chk_option_autoshutdown = true;
    j.chk_option_folder = false;
    return j;
}

TEST(JobFile, EveryKeyRoundTrips) {
    test::TempDir dir;
    const std::string name = dir.folder() + "all.tfjb";
    const J job = EveryKeyChanged(name);
    ASSERT_EQ(WriteJobFile(job).Status, JobSaveStatus::Saved);

    J base;  // what the file does not hold comes from the window
    base.Ed_Folder = "/typed/";
    base.ed_exclude = "being added";
    const auto read = ReadJobFile(name, base, kToday);
    ASSERT_TRUE(read);
    J expected = job;
    expected.Ed_Folder = "/typed/";
    expected.ed_exclude = "being added";
    // Compares the whole job, so a setting added to JobSettings but forgotten in the reader or
    // writer can show up here, provided EveryKeyChanged gives it a value other than its initial
    // one.
    EXPECT_EQ(*read, expected);

    // Saved again unchanged, the file stays byte for byte the same.
    const std::string first = test::FileText(name);
    ASSERT_EQ(WriteJobFile(*read).Status, JobSaveStatus::Saved);
    EXPECT_EQ(test::FileText(name), first);
}

TEST(JobFile, NewFileHoldsTheKeysInOrder) {
    test::TempDir dir;
    J job;
    job.SetDescription("Demo");
    job.Ed_filename = dir.folder() + "demo.tfjb";
    job.lb_paths = {"/a/"};
    job.lb_excludes.Add("/a/skip/", true);
    ASSERT_EQ(WriteJobFile(job).Status, JobSaveStatus::Saved);
    // Pins key order, CRLF line ends and the numbers for a new file. A radio group is spread over
    // several 0/1 keys: SmallerThan=1 with Absolute, Range and UpTo at 0 is one size mode. An
    // absolute date has no key of its own and is expressed by DateRange=0. Each list writes its
    // items before Count, and an empty list still writes Count=0.
    EXPECT_EQ(test::FileText(job.Ed_filename),
              "[Header]\r\nDescription=Demo\r\nVersion=6\r\nSignature=##Tandriflex-Projectfile##\r\n"
              "[Paths]\r\nItem1=/a/\r\nCount=1\r\nRecursive=1\r\n"
              "[Filefilter]\r\nUseWildSearch=1\r\nUseRegularSearch=0\r\nUseDates=0\r\nDateAccess=0\r\n"
              "DateChange=1\r\nDateRange=1\r\nDateAbs=38804\r\nDateFrom=38804\r\nDateTo=38804\r\nUseSizes=0\r\n"
              "Absolute=0\r\nRange=0\r\nUpTo=0\r\nSmallerThan=1\r\nSizeAbs=0\r\nSizeUpTo=0\r\nSizeSmaller=0\r\n"
              "SizeRangeStart=0\r\nSizeRangeEnd=0\r\nAll=1\r\nUseAttr=0\r\nhidden=1\r\nsystem=0\r\nreadonly=1\r\n"
              "archive=1\r\ncompressed=1\r\n"
              "[Excludes]\r\nItem1=/a/skip/\r\nStatus1=1\r\nCount=1\r\n"
              "[Files]\r\nCount=0\r\n"
              "[Calculation]\r\nMethod=1\r\nUseVorthane=1\r\nUseB2B=0\r\nUseSecureIdentification=1\r\n"
              "UseUnSecureIdentification=0\r\nCheckFilenameWithoutExt=1\r\nCheckFilenameWithExt=0\r\n"
              "CheckFileSize=0\r\nCheckFileDate=0\r\n"
              "[Exports]\r\nAuto=0\r\n"
              "[Additional]\r\nAutoShutdown=0\r\nFolderProtection=1\r\n");
}

TEST(JobFile, SavingOverAnOldFileKeepsUnknownKeysAndDropsStaleItems) {
    test::TempDir dir;
    // The old file has three paths and two masks, the new job one path and no mask, so both lists
    // shrink. The other sections each carry a key that the job does not know.
    const std::string name = dir.write("old.tfjb",
                                       "[Header]\nSignature=##Tandriflex-Projectfile##\nAuthor=me\n"
                                       "[Paths]\nItem1=/a/\nItem2=/b/\nItem3=/c/\nCount=3\n\n"
                                       "[Filefilter]\nFuture=1\n[Calculation]\nTurbo=2\n[Exports]\nFormat=x\n"
                                       "[Additional]\nColour=red\n[Mine]\nkeep=1\n"
                                       "[Files]\nItem1=*.x\nItem2=*.y\nCount=2\n");
    J job;
    job.SetDescription("Kept");
    job.Ed_filename = name;
    job.lb_paths = {"/only/"};
    ASSERT_EQ(WriteJobFile(job).Status, JobSaveStatus::Saved);
    IniFile ini(name);
    for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
             {"Header", "Author"}, {"Filefilter", "Future"}, {"Calculation", "Turbo"},
             {"Exports", "Format"}, {"Additional", "Colour"}, {"Mine", "keep"}}) {
        SCOPED_TRACE(section + "/" + key);
        EXPECT_TRUE(ini.ValueExists(section, key));
    }
    // Item2 and Item3 are gone rather than merely hidden behind a smaller Count, and Count now
    // follows the single item.
    EXPECT_EQ(ini.ReadSection("Paths"), (std::vector<std::string>{"Item1", "Count", "Recursive"}));
    EXPECT_EQ(ini.ReadSection("Files"), (std::vector<std::string>{"Count"}));
    EXPECT_EQ(ini.ReadSections().front(), "Header");
    EXPECT_EQ(ini.ReadSections()[1], "Paths");  // cleared where it stood
}

TEST(JobFile, HandWrittenFileWithOddCaseBlanksAndQuotes) {
    // Section and key names match in any letter case. Blanks around a value are trimmed first,
    // then one pair of single or double quotes is removed, and blanks inside the quotes stay: ' My
    // job ' gives " My job ". Numbers may be hexadecimal, written $2 or 0x1, so the method becomes
    // 2, which is SHA-1, and checkfiledate becomes true.
    const J j = Read("[HEADER]\n  SIGNATURE =  \"##Tandriflex-Projectfile##\"  \n description = ' My job ' \n"
                     "[paths]\ncount = 2\n item1 =  /data/  \nITEM2=\"/with blank /\"\nrecursive=0\n"
                     "[calculation]\nmethod=$2\nCheckFilesize=1\ncheckfiledate=0x1\n"
                     "[FILEFILTER]\nall=0\nusewildsearch=0\nuseregularsearch=1\ndaterange=0\ndateabs= 45001 \n");
    EXPECT_EQ(j.ed_description, " My job ");
    EXPECT_EQ(j.lbl_description, " My job ");
    EXPECT_EQ(j.lb_paths, (std::vector<std::string>{"/data/", "/with blank /"}));
    EXPECT_FALSE(j.chk_recursive);
    EXPECT_EQ(j.ChecksumMethod(), J::CalcSha1);
    EXPECT_TRUE(j.chk_filesize);
    EXPECT_TRUE(j.chk_filedate);
    EXPECT_FALSE(j.chk_files_all);
    EXPECT_EQ(j.MaskKind.ItemIndex(), J::rd_regular);
    // Follows from daterange=0 alone, as no key names the absolute mode.
    EXPECT_EQ(j.DateMode.ItemIndex(), J::rd_date_abs);
    EXPECT_EQ(j.dt_abs, 45001);
}

// A missing key does not simply keep the initial state of JobSettings: the reader has defaults of
// its own, and some differ. A number out of range is either clamped or replaced by the default,
// depending on the key.
TEST(JobFile, OutOfRangeAndMissingValuesTakeTheReadersDefault) {
    struct Case {
        const char* name;
        std::string text;
        // Each case looks at different fields, so it brings its own checks instead of one expected
        // value.
        std::function<void(const J&)> check;
    };
    // Count is the upper limit for item numbers, not a promise. With Count=5 and the items 1, 3
    // and 6 present, the gap at 2 is skipped and 6 lies beyond the limit, which leaves "*.a" and
    // "*.c". A reader that tried each number up to 2000000000 would stall on the huge Count. A
    // missing Count is taken as 1, so Item2 is not read, while a present but empty Item1 counts as
    // an entry.
    const Case cases[] = {
        {"no sections at all: every reader default", "",
         [](const J& j) {
             EXPECT_TRUE(j.lb_paths.empty());  // no empty entry for a missing item
             EXPECT_TRUE(j.lb_files.empty());
             EXPECT_TRUE(j.lb_excludes.empty());
             // Read starts from a base whose description is a placeholder, yet the missing key
             // yields empty text: the base does not stand in here.
             EXPECT_EQ(j.ed_description, "");
             // The default 1 also serves for text such as "sha". A real number is clamped instead:
             // 3 becomes 2, which is SHA-1, and -1 means that nothing is chosen.
             EXPECT_EQ(j.ChecksumMethod(), J::CalcMd5);
             EXPECT_EQ(j.MaskKind.ItemIndex(), J::rd_wildcards);
             // A missing SmallerThan reads as checked, which is why both size mode cases below
             // write SmallerThan=0. With Absolute=1 and UpTo=1, UpTo displaces Absolute, and
             // switching off SmallerThan does not disturb it.
             EXPECT_EQ(j.SizeMode.ItemIndex(), J::chk_files_size_smaller);
             EXPECT_EQ(j.DateKind.ItemIndex(), J::rd_change);
             EXPECT_EQ(j.DateMode.ItemIndex(), J::rd_date_range);
             // Not 38804, the day a new job starts with: a reader without a stored date uses the
             // day it was handed.
             EXPECT_EQ(j.dt_abs, kToday);
             EXPECT_EQ(j.dt_from, kToday);
             EXPECT_EQ(j.dt_to, kToday);
             EXPECT_EQ(j.ed_range_end, "0");
         }},
        {"Count larger than the items present", "[Files]\nCount=5\nItem1=*.a\nItem3=*.c\nItem6=*.f\n",
         [](const J& j) { EXPECT_EQ(j.lb_files, (std::vector<std::string>{"*.a", "*.c"})); }},
        {"a huge Count costs nothing", "[Paths]\nCount=2000000000\nItem1=/a/\n",
         [](const J& j) { EXPECT_EQ(j.lb_paths, (std::vector<std::string>{"/a/"})); }},
        {"Count 0 reads nothing", "[Files]\nCount=0\nItem1=*.a\n", [](const J& j) { EXPECT_TRUE(j.lb_files.empty()); }},
        {"Count missing reads one", "[Files]\nItem1=*.a\nItem2=*.b\n",
         [](const J& j) { EXPECT_EQ(j.lb_files, (std::vector<std::string>{"*.a"})); }},
        {"an empty item that is present stays", "[Files]\nCount=1\nItem1=\n",
         [](const J& j) { EXPECT_EQ(j.lb_files, (std::vector<std::string>{""})); }},
        {"Method below 0 chooses none", "[Calculation]\nMethod=-1\n", [](const J& j) { EXPECT_EQ(j.ChecksumMethod(), -1); }},
        {"Method above 2 is SHA-1", "[Calculation]\nMethod=3\n", [](const J& j) { EXPECT_EQ(j.ChecksumMethod(), J::CalcSha1); }},
        {"Method far above 2 is SHA-1", "[Calculation]\nMethod=2000000000\n",
         [](const J& j) { EXPECT_EQ(j.ChecksumMethod(), J::CalcSha1); }},
        {"Method no number", "[Calculation]\nMethod=sha\n", [](const J& j) { EXPECT_EQ(j.ChecksumMethod(), J::CalcMd5); }},
        {"Method 0", "[Calculation]\nMethod=0\n", [](const J& j) { EXPECT_EQ(j.ChecksumMethod(), J::CalcCrc32); }},
        {"no mask kind checked", "[Filefilter]\nUseWildSearch=0\nUseRegularSearch=0\n",
         [](const J& j) { EXPECT_EQ(j.MaskKind.ItemIndex(), -1); }},
        {"both mask kinds: the last read wins", "[Filefilter]\nUseWildSearch=1\nUseRegularSearch=1\n",
         [](const J& j) { EXPECT_EQ(j.MaskKind.ItemIndex(), J::rd_regular); }},
        {"no size mode checked", "[Filefilter]\nSmallerThan=0\n", [](const J& j) { EXPECT_EQ(j.SizeMode.ItemIndex(), -1); }},
        {"several size modes: the last read wins", "[Filefilter]\nAbsolute=1\nUpTo=1\nSmallerThan=0\n",
         [](const J& j) { EXPECT_EQ(j.SizeMode.ItemIndex(), J::chk_files_sizeupto); }},
        {"both identification modes keep the secure one", "[Calculation]\nUseSecureIdentification=1\n"
                                                          "UseUnSecureIdentification=1\n",
         [](const J& j) {
             // Here the last key does not win, unlike in the radio groups: with both set, the
             // secure mode stays.
             EXPECT_TRUE(j.chk_use_secure);
             EXPECT_FALSE(j.chk_use_unsecure);
         }},
        {"days outside what a picker shows, or no number", "[Filefilter]\nDateAbs=99999999\nDateFrom=-99999\nDateTo=x\n",
         [](const J& j) {
             // Dates are not clamped to the nearest valid day; a value that is too large, too
             // small or no number becomes today.
             EXPECT_EQ(j.dt_abs, kToday);
             EXPECT_EQ(j.dt_from, kToday);
             EXPECT_EQ(j.dt_to, kToday);
         }},
        {"exclude status missing, capitals as stored",
         "[Excludes]\nCount=2\nItem1=/Data/Skip/\nItem2=/a/\nStatus2=1\n",
         [](const J& j) {
             // The order ignores letter case, so "/a/" moves ahead of "/Data/Skip/" although it is
             // Item2. Status2 moves with it, and the entry without a status comes out unchecked.
             ASSERT_EQ(j.lb_excludes.Count(), 2);  // sorted
             EXPECT_EQ(j.lb_excludes[0], (ExcludeEntry{"/a/", true}));
             EXPECT_EQ(j.lb_excludes[1], (ExcludeEntry{"/Data/Skip/", false}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Read(kSignatureLine + c.text));
    }
}

TEST(JobFile, TodayIsTheDateOfTheLocalClock) {
    // One minute before midnight: a conversion that rounds to the nearest day instead of dropping
    // the time would give 45293.
    const test::FixedClock clock(QDateTime(QDate(2024, 1, 1), QTime(23, 59)));
    EXPECT_EQ(TodayDayNumber(), kToday);
    EXPECT_EQ(DayNumberToDate(kToday), QDate(2024, 1, 1));
    EXPECT_EQ(DateToDayNumber(QDate(1899, 12, 30)), 0);
}

TEST(JobFile, ReadingRefusesWhatIsNoJobFile) {
    test::TempDir dir;
    // The signature counts only with its exact text and in the Header section. A path that cannot
    // be read as a file gives the same empty result as a wrong signature.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"missing file", dir.folder() + "missing.tfjb"},
        {"a folder", dir.folder()},
        {"no signature", dir.write("a.tfjb", "[Header]\nDescription=x\n")},
        {"another signature", dir.write("b.tfjb", "[Header]\nSignature=##Other-Projectfile##\n")},
        {"signature in another section", dir.write("c.tfjb", "[Paths]\nSignature=##Tandriflex-Projectfile##\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadJobFile(c.file, J{}, kToday));
    }
    // The signature alone makes a job file. The description is missing here, which reading accepts
    // although saving would refuse an empty one.
    const auto ok = ReadJobFile(dir.write("ok.tfjb", kSignatureLine), J{}, kToday);
    ASSERT_TRUE(ok);
    // The name comes from the path that was read; neither the base nor the file contents supply
    // it.
    EXPECT_EQ(ok->Ed_filename, dir.folder() + "ok.tfjb");
}

TEST(JobFile, SavingRefusesAndReportsWithoutTouchingTheFile) {
    test::TempDir dir;
    const std::string existing = dir.write("job.tfjb", "old contents\n");
    struct Case {
        const char* name;
        // Spoils one thing in a job that could otherwise be saved, so each refusal has a single
        // cause.
        std::function<void(J&)> change;
        JobSaveStatus status;
        std::string detail;
    };
    // A line break inside a value would start a new line in the file: the path "/a\nSignature=x/"
    // would leave a separate Signature line behind. The detail is the offending text for a line
    // break and the file name for a failed write. It is empty when the description or the file
    // name itself is the trouble.
    const Case cases[] = {
        {"empty description", [](J& j) { j.SetDescription(""); }, JobSaveStatus::NoDescription, ""},
        {"description with [", [](J& j) { j.SetDescription("a [b"); }, JobSaveStatus::NoDescription, ""},
        {"no file name", [](J& j) { j.Ed_filename.clear(); }, JobSaveStatus::NoFileName, ""},
        {"line feed in a path", [](J& j) { j.lb_paths = {"/ok/", "/a\nSignature=x/"}; }, JobSaveStatus::LineBreak,
         "/a\nSignature=x/"},
        {"carriage return in the description", [](J& j) { j.SetDescription("a\rb"); }, JobSaveStatus::LineBreak,
         "a\rb"},
        {"line feed in an exclude", [](J& j) { j.lb_excludes.Add("x\ny", true); }, JobSaveStatus::LineBreak, "x\ny"},
        {"line feed in a size", [](J& j) { j.ed_abs_size = "1\n"; }, JobSaveStatus::LineBreak, "1\n"},
        {"the file is a folder", [&](J& j) { j.Ed_filename = dir.folder(); }, JobSaveStatus::WriteFailed,
         dir.folder()},
        {"the folder is missing", [&](J& j) { j.Ed_filename = dir.folder() + "none/job.tfjb"; },
         JobSaveStatus::WriteFailed, dir.folder() + "none/job.tfjb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        J job;
        job.SetDescription("Fine");
        job.Ed_filename = existing;
        c.change(job);
        const JobSaveResult result = WriteJobFile(job);
        EXPECT_EQ(result.Status, c.status);
        EXPECT_EQ(result.Detail, c.detail);
        EXPECT_EQ(test::FileText(existing), "old contents\n");
        // A missing folder is reported, not created on the way.
        EXPECT_FALSE(std::filesystem::exists(dir.folder() + "none"));
    }
    // The same target file takes this job, which shows that the refusals above came from the jobs
    // and not from the file.
    J job;
    job.SetDescription("a ] b");  // only "[" is refused
    job.Ed_filename = existing;
    EXPECT_EQ(WriteJobFile(job).Status, JobSaveStatus::Saved);
}

TEST(JobFile, NamesWithoutAFolderLieInTheJobFolder) {
    // Every relative name is joined to the folder, even one with a subfolder, and the slash
    // between them is added only if it is lacking. An absolute name ignores the folder. An empty
    // name stays empty instead of turning into the folder, and an empty folder leaves the name as
    // it is.
    const struct {
        const char* name;
        const char* folder;
        const char* resolved;
    } cases[] = {
        {"photos.tfjb", "/home/u/jobs/", "/home/u/jobs/photos.tfjb"},
        {"sub/photos.tfjb", "/home/u/jobs", "/home/u/jobs/sub/photos.tfjb"},
        {"/abs/photos.tfjb", "/home/u/jobs/", "/abs/photos.tfjb"},
        {"", "/home/u/jobs/", ""},
        {"photos.tfjb", "", "photos.tfjb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveJobFileName(c.name, c.folder), c.resolved);
    }
}

TEST(JobFile, FolderJobSearchesThatFolderOnly) {
    test::TempDir dir;
    // Starts from changed settings, so that both a forgotten reset and a reset too many become
    // visible.
    J job = EveryKeyChanged("/x.tfjb");
    EXPECT_FALSE(MakeFolderJob(job, dir.folder() + "missing/"));
    // The folder is checked before anything is changed: a failed call leaves the job exactly as it
    // was.
    EXPECT_EQ(job, EveryKeyChanged("/x.tfjb"));

    ASSERT_TRUE(MakeFolderJob(job, dir.folder()));
    // Only the fields set below may differ. Size, date and attribute filters, the description and
    // the file name all stay as they were in the job.
    J expected = EveryKeyChanged("/x.tfjb");
    expected.lb_paths = {dir.folder()};
    expected.lb_files.clear();
    expected.lb_excludes.Clear();
    expected.chk_files_all = true;
    expected.MaskKind.SetItemIndex(J::rd_wildcards);
    expected.chk_export_auto = false;
    expected.grp_calc.SetItemIndex(J::CalcMd5);
    EXPECT_EQ(job, expected);
}

}  // namespace
}  // namespace tf
