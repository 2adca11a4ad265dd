/*
 * Runs whole backups through PackAsSqx and PackExportFile and checks what is left on disk. A
 * FakeBackupHost stands in for the user interface: it answers questions from a script and records
 * message boxes, progress and power-off requests. The tests hand over files with a snapshot taken
 * when they were chosen, then compare the outcome record, the unpacked entries, the folder
 * contents and the recorded boxes. The first test covers the small functions that turn dialog
 * texts into options and archive names.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "results/archive/sqx_options.h"
#include "results/archive/sqx_pack.h"
#include "results/archive/sqx_pack_texts.h"
#include "services/language.h"
#include "services/processlog.h"
#include "support/archive_tools.h"
#include "support/fake_pack_host.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

TEST(SqxOptionsTexts, SpeedLevelIsTheHighestDigitAndTheNameGetsItsExtension) {
    struct Case {
        const char* text;
        int level;
    };
    // Only the digits 0 to 3 count. "3 or 0" gives 3 because the highest wins, while "level 7" and
    // a text without digits both fall back to 1.
    for (const Case& c : {Case{"0 - keine Komprimierung - nur speichern", 0}, Case{"1 - max. speed - biggest archive", 1},
                          Case{"2 - normal speed, smaller archive", 2}, Case{"3 - smallest archive - slowest speed", 3},
                          Case{"no digits at all", 1}, Case{"3 or 0", 3}, Case{"level 7", 1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SpeedLevelOf(c.text), c.level);
    }
    // An extension already there is replaced, a missing one is added. In "/b.d/.hidden" neither
    // the dot in the folder nor the one that starts the name begins an extension, so the name is
    // kept whole.
    EXPECT_EQ(FinalArchiveName("/b/Backup.zip", false), "/b/Backup.sqx");
    EXPECT_EQ(FinalArchiveName("/b/Backup", true), "/b/Backup.exe");
    EXPECT_EQ(FinalArchiveName("/b.d/.hidden", false), "/b.d/.hidden.sqx");
    EXPECT_TRUE(IsWildcardArchiveName("/b/*.sqx"));
    EXPECT_TRUE(IsWildcardArchiveName("/b/a?.sqx"));
    EXPECT_FALSE(IsWildcardArchiveName("/b/a.sqx"));

    SqxOptions o;
    ClearSqxOptions(o);
    SetSpeedOptions(o, 3);
    EXPECT_EQ(o.RecordSize, 3744);
    EXPECT_EQ(o.AlwaysOne, 1);
    EXPECT_EQ((std::array{o.CompressLevel, o.CompressFlagA, o.CompressFlagB, o.CompressMethod}), (std::array{10, 1, 1, 4}));
    // A password is copied whole or not at all.
    EXPECT_TRUE(CopySqxText(o.ArchivePassword, std::string(271, 'p')));
    EXPECT_FALSE(CopySqxText(o.ArchivePassword, std::string(272, 'p')));
    EXPECT_EQ(o.ArchivePassword[0], '\0');
}

class SqxPack : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected box texts are English. The active language outlives a test, so TearDown
        // sets it back to German.
        SetActiveLanguage(LangEnglish);
        a = src.write("music/a/song.mp3", "same bytes");
        b = src.write("music/b/song.mp3", "same bytes");
        // Given without an extension, so the archive name in the outcome shows what the run added.
        options.ArchiveName = dst.folder() + "Backup";
        options.SpeedText = "2 - normal speed, smaller archive";
        options.Sfx = false;
        options.Recovery = false;
    }
    void TearDown() override { SetActiveLanguage(LangGerman); }

    // The snapshot is taken at the time of this call. A file changed between here and PackAsSqx
    // therefore differs from its snapshot, which the move test makes use of.
    std::vector<PackFile> Files(const std::vector<std::string>& paths) {
        std::vector<PackFile> files;
        for (const auto& p : paths)
            files.push_back({p, TakeFileSnapshot(p)});
        return files;
    }
    std::map<std::string, std::string> Unpacked(const std::string& archive) {
        test::TempDir out;
        EXPECT_EQ(test::ExtractWithBsdtar(archive, out.folder()), 0);
        return test::ReadTree(out.folder());
    }
    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dst.path()))
            names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Looks a text up by its number in the active language, so the expectations follow the text
    // table.
    std::string Text(int ids) { return SqxPackTexts().Ids(ids); }

    test::FakeBackupHost host;
    test::TempDir src, dst;
    BackupOptions options;
    std::string a, b;
};

TEST_F(SqxPack, TwoFilesOfOneNameBecomeTwoEntriesAndTheNameGetsItsExtension) {
    const BackupOutcome out = PackAsSqx(host, options, Files({a, b}), ExistingArchive::Replace);
    // On a failure the first recorded box is printed, as it usually holds the reason.
    ASSERT_EQ(out.End, PackEnd::Done) << (host.boxes.Boxes().empty() ? "" : host.boxes.Boxes()[0].Text);
    EXPECT_EQ(out.ArchiveName, dst.folder() + "Backup.sqx");
    EXPECT_EQ(out.Packed, (std::vector<std::string>{a, b}));
    const auto entries = Unpacked(out.ArchiveName);
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at(a.substr(1)), "same bytes");
    EXPECT_EQ(entries.at(b.substr(1)), "same bytes");
    EXPECT_TRUE(fs::exists(a));
    // Compares the complete folder, so a temporary file or folder left by the run would fail here.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Backup.sqx"});  // no staging folder left
    EXPECT_EQ(host.progress.states.front(), Text(37));
    EXPECT_EQ(host.progress.total, 2);  // one step per file tested
    EXPECT_TRUE(host.boxes.Boxes().empty());
}

TEST_F(SqxPack, MoveDeletesTheOriginalsOnlyAfterTheTestAndKeepsAChangedOne) {
    options.Move = true;
    // The snapshots have to be taken before the write below, or the change to b would not be
    // visible to the run.
    const auto files = Files({a, b});
    // b changes between the choice and the deletion.
    src.write("music/b/song.mp3", "other bytes, longer");
    const BackupOutcome out = PackAsSqx(host, options, files, ExistingArchive::Replace);
    ASSERT_EQ(out.End, PackEnd::Done);
    // One file that changed does not stop the others from being moved, and the run still ends as
    // Done.
    EXPECT_EQ(out.Deleted, std::vector<std::string>{a});
    EXPECT_EQ(out.Kept, std::vector<std::string>{b});
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    EXPECT_EQ(Unpacked(out.ArchiveName).at(a.substr(1)), "same bytes");
    // The warning names the log.
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Boxes()[0].Text, Text(211) + "\r\n" + Text(212) + "\r\nTandriflex.log.");
    // Cuts the log line behind the first " : ", three characters long, so that only the message is
    // compared and not what stands before it.
    EXPECT_EQ(ProcessLog().back().substr(ProcessLog().back().find(" : ") + 3), Text(206) + b + Text(214));
}

TEST_F(SqxPack, WithoutATestTheOriginalsStayUnlessTheUserTurnsItOn) {
    options.Move = true;
    options.Test = false;
    // The answer to the question whether the test should be turned on. With No the archive is
    // still made, but a second box says that the originals stay.
    host.boxes.Script({mrNo});
    BackupOutcome out = PackAsSqx(host, options, Files({a}), ExistingArchive::Replace);
    EXPECT_EQ(out.End, PackEnd::Done);
    EXPECT_TRUE(out.Deleted.empty());
    EXPECT_TRUE(fs::exists(a));
    ASSERT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_EQ(host.boxes.Boxes()[0].Buttons, MsgButton::Yes | MsgButton::No);
    EXPECT_EQ(host.boxes.Boxes()[1].Text, Text(216));

    // The same run with Yes. The options still have the test switched off, so the outcome reports
    // through TestTurnedOn that it was done for this run, and only then is the original deleted.
    host.boxes.Script({mrYes});
    out = PackAsSqx(host, options, Files({a}), ExistingArchive::Replace);
    EXPECT_TRUE(out.TestTurnedOn);
    EXPECT_EQ(out.Deleted, std::vector<std::string>{a});
}

TEST_F(SqxPack, AFailedTestKeepsTheOriginalsTheOldArchiveAndDoesNotPowerOff) {
    options.ArchiveName = dst.folder() + "Backup.sqx";
    // Packs b first, so that there is an old archive for the failing run to leave alone.
    ASSERT_EQ(PackAsSqx(host, options, Files({b}), ExistingArchive::Replace).End, PackEnd::Done);
    const std::string before = test::FileText(options.ArchiveName);
    options.Move = true;
    options.Shutdown = true;
    options.Recovery = true;  // without par2 on the path the test reports missing recovery data
    const std::string path = std::getenv("PATH");
    test::TempDir emptyBin;
    setenv("PATH", emptyBin.path().c_str(), 1);
    const BackupOutcome out = PackAsSqx(host, options, Files({a}), ExistingArchive::Replace);
    // Restored before the checks, so that a failing ASSERT cannot leave the process without its
    // PATH.
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(out.End, PackEnd::Failed);
    // The archive itself was written well, but a test that finds no recovery data counts as
    // failed. That alone has to prevent the move, the replacement and the power-off.
    EXPECT_EQ(out.Code, kSqxRecoveryBad);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_EQ(test::FileText(options.ArchiveName), before);
    EXPECT_EQ(host.power.requests(), 0);
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Boxes()[0].Text, "SQX: Archive seems to be ok, but not the recovery data!");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Backup.sqx"});
}

TEST_F(SqxPack, ReplaceAndExtendChangeTheOldArchiveOnlyWhenTheNewOneIsDone) {
    options.Recovery = true;
    ASSERT_EQ(PackAsSqx(host, options, Files({a}), ExistingArchive::Replace).End, PackEnd::Done);
    const std::string archive = dst.folder() + "Backup.sqx";
    ASSERT_TRUE(fs::exists(archive + ".par2"));

    BackupOutcome out = PackAsSqx(host, options, Files({b}), ExistingArchive::Extend);
    ASSERT_EQ(out.End, PackEnd::Done);
    EXPECT_EQ(Unpacked(archive).size(), 2u);
    // The recovery files have to belong to the extended archive. Those of the first run would no
    // longer match its bytes.
    EXPECT_EQ(test::RunProgram("par2", {"verify", "-q", "-q", archive + ".par2"}), 0);

    out = PackAsSqx(host, options, Files({b}), ExistingArchive::Replace);
    ASSERT_EQ(out.End, PackEnd::Done);
    // One entry, where extending gave two, shows that Replace starts from nothing.
    EXPECT_EQ(Unpacked(archive).size(), 1u);
    EXPECT_EQ(test::RunProgram("par2", {"verify", "-q", "-q", archive + ".par2"}), 0);

    // Esc in the middle: the run stops and the archive is the one before.
    const std::string before = test::FileText(archive);
    // Sets the abort flag from inside the run, when the host is asked to handle its events, so the
    // stop meets work already begun.
    host.onPump = [&](int) { host.abort = true; };
    out = PackAsSqx(host, options, Files({a}), ExistingArchive::Replace);
    EXPECT_EQ(out.End, PackEnd::Stopped);
    EXPECT_EQ(test::FileText(archive), before);
    EXPECT_EQ(FolderNames().size(), 3u);  // the archive and its two recovery files
}

TEST_F(SqxPack, SelfExtractingBackupPowersOffAfterSuccess) {
    options.Sfx = true;
    options.Shutdown = true;
    const BackupOutcome out = PackAsSqx(host, options, Files({a}), ExistingArchive::Replace);
    ASSERT_EQ(out.End, PackEnd::Done);
    EXPECT_EQ(out.ArchiveName, dst.folder() + "Backup.exe");
    EXPECT_EQ(test::FileText(out.ArchiveName).rfind("#!/bin/sh\n", 0), 0u);
    // In the failed run above the same option led to no request. After success there is exactly
    // one, and the host is closed once.
    EXPECT_EQ(host.power.requests(), 1);
    EXPECT_EQ(host.closed, 1);
}

TEST_F(SqxPack, RefusalsAreReportedAndPackNothing) {
    // A row changes a copy of the options or the host, and an empty file list stands for the one
    // file a.
    struct Case {
        const char* name;
        std::function<void(BackupOptions&, test::FakeBackupHost&)> set;
        std::vector<std::string> files;
        std::string box;
    };
    const std::string odd = src.write("bad\xff name.mp3", "x");
    const std::string inList = src.write("music/old.sqx", "an archive chosen as a file to pack");
    // The password row uses 300 characters, more than the 271 a password field takes, and the run
    // has to refuse it instead of shortening it. In the last row the final archive name equals one
    // of the chosen files.
    const std::vector<Case> cases{
        {"no library", [](BackupOptions&, test::FakeBackupHost& h) { h.libraryPath = "/nonexistent/libsqx.so"; }, {}, Text(200)},
        {"name the library does not take", [](BackupOptions&, test::FakeBackupHost&) {}, {odd},
         "SQX: Can`t create file in archive, the file name contains invalid characters!\r\n\r\n" + Text(215) + "\r\n" + odd},
        {"password too long", [](BackupOptions& o, test::FakeBackupHost&) { o.PasswordArchive = std::string(300, 'x'); }, {},
         Text(217)},
        {"tree password", [](BackupOptions& o, test::FakeBackupHost&) { o.PasswordTree = "tree"; }, {},
         "SQX: Function is not supported for this archive type!"},
        {"folder missing", [this](BackupOptions& o, test::FakeBackupHost&) { o.ArchiveName = dst.folder() + "no/such/b"; },
         {}, "SQX: Path not found!"},
        {"archive into itself", [&](BackupOptions& o, test::FakeBackupHost&) { o.ArchiveName = inList; },
         {a, inList}, "SQX: Can`t copy an archive to itself!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each row, so that the number of boxes counts this refusal alone.
        test::FakeBackupHost h;
        BackupOptions o = options;
        c.set(o, h);
        const std::string archive = FinalArchiveName(o.ArchiveName, o.Sfx);
        // In the last row the archive path exists already, as it is one of the source files. So
        // the check is that nothing changed, not that no file is there.
        const bool existed = fs::exists(archive);
        const BackupOutcome out = PackAsSqx(h, o, Files(c.files.empty() ? std::vector<std::string>{a} : c.files),
                                            ExistingArchive::Replace);
        EXPECT_NE(out.End, PackEnd::Done);
        EXPECT_TRUE(out.Packed.empty());
        ASSERT_EQ(h.boxes.Boxes().size(), 1u);
        EXPECT_EQ(h.boxes.Boxes()[0].Text, c.box);
        EXPECT_EQ(h.boxes.Boxes()[0].Buttons, ButtonSet(MsgButton::Cancel));
        EXPECT_EQ(fs::exists(archive), existed);
    }
}

TEST_F(SqxPack, ExportFileIsPackedBesideItselfAndThenRemoved) {
    const std::string xml = dst.write("results.xml", "<xml/>");
    // Both possible archive names are taken beforehand. Only the one the options lead to may be
    // replaced.
    dst.write("results.sqx", "an older archive");
    dst.write("results.exe", "not ours");
    const auto archive = PackExportFile(host, xml, ExportPackOptions{false, true});
    ASSERT_TRUE(archive);
    EXPECT_EQ(*archive, dst.folder() + "results.sqx");
    // The export file is removed once it is packed, and the next line finds its contents in the
    // archive.
    EXPECT_FALSE(fs::exists(xml));
    EXPECT_EQ(Unpacked(*archive).at(xml.substr(1)), "<xml/>");
    EXPECT_EQ(test::FileText(dst.folder() + "results.exe"), "not ours");  // only the final name is replaced
    // Progress was shown at least once and is hidden again when the call returns.
    EXPECT_GE(host.progress.shown, 1);
    EXPECT_FALSE(host.progress.visible);

    // Gone before packing: the library's answer to the empty list is shown and nothing changes.
    const auto none = PackExportFile(host, dst.folder() + "gone.xml", ExportPackOptions{});
    EXPECT_FALSE(none);
    // One box in total, so the successful export before it showed none.
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Boxes()[0].Text, "SQX: File list is empty!");
    EXPECT_FALSE(fs::exists(dst.folder() + "gone.sqx"));

    const std::string xml2 = dst.write("17-12-2026.xml", "<x/>");
    // The first option selects the self-extracting form, which gives .exe in place of .sqx. Only
    // the extension changes and the rest of the name stays.
    const auto sfx = PackExportFile(host, xml2, ExportPackOptions{true, true});
    ASSERT_TRUE(sfx);
    EXPECT_EQ(*sfx, dst.folder() + "17-12-2026.exe");
}

}  // namespace
}  // namespace tf
