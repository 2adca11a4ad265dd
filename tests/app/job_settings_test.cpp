/*
 * Checks the in-memory side of a job: the initial settings, the radio groups and the exclude list
 * they are built from, and the JobModel that holds one job and announces changes. RadioGroup and
 * ExcludeList are tested by themselves first, because JobSettings relies on their rules for
 * exclusive choice, clamping, sorting and merging. JobModel hands edits to a callback working on
 * the settings and emits Changed only if the result differs. Snapshots must stay untouched by such
 * edits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "app/job/job_model.h"
#include "app/job/job_settings.h"
#include "services/language.h"

namespace tf {
namespace {

using J = JobSettings;

TEST(JobSettings, InitialStates) {
    const J job;
    // Member pointers let one loop read fields by table; the name beside each serves only to label
    // a failure. A new switch needs its own row here, as nothing finds it automatically.
    struct BoolCase { const char* control; bool J::*member; bool initial; } bools[] = {
        {"chk_recursive", &J::chk_recursive, true},
        {"chk_files_all", &J::chk_files_all, true},
        {"chk_files_UseAttr", &J::chk_files_UseAttr, false},
        {"chk_files_hidden", &J::chk_files_hidden, true},
        {"chk_files_system", &J::chk_files_system, false},
        {"chk_files_readonly", &J::chk_files_readonly, true},
        {"chk_files_archive", &J::chk_files_archive, true},
        {"chk_files_compressed", &J::chk_files_compressed, true},
        {"chk_files_UseSizes", &J::chk_files_UseSizes, false},
        {"chk_files_UseDates", &J::chk_files_UseDates, false},
        {"chk_use_vorthane", &J::chk_use_vorthane, true},
        {"chk_b2b", &J::chk_b2b, false},
        {"chk_use_secure", &J::chk_use_secure, true},
        {"chk_use_unsecure", &J::chk_use_unsecure, false},
        {"chk_filename_noext", &J::chk_filename_noext, true},
        {"chk_filename_ext", &J::chk_filename_ext, false},
        {"chk_filesize", &J::chk_filesize, false},
        {"chk_filedate", &J::chk_filedate, false},
        {"chk_export_auto", &J::chk_export_auto, false},
        {"chk_option_autoshutdown", &J::chk_option_autoshutdown, false},
        {"chk_option_folder", &J::chk_option_folder, true},
    };
    for (const auto& c : bools) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(job.*c.member, c.initial);
    }

    // The sizes start as the text "0", not as an empty field or a number.
    struct TextCase { const char* control; std::string J::*member; const char* initial; } texts[] = {
        {"Ed_Folder", &J::Ed_Folder, ""},
        {"ed_abs_size", &J::ed_abs_size, "0"},
        {"ed_size_upto", &J::ed_size_upto, "0"},
        {"ed_size_smaller", &J::ed_size_smaller, "0"},
        {"ed_range_start", &J::ed_range_start, "0"},
        {"ed_range_end", &J::ed_range_end, "0"},
        {"ed_exclude", &J::ed_exclude, ""},
        {"ed_description", &J::ed_description, "[Keine Beschreibung]"},
        {"lbl_description", &J::lbl_description, "[Keine Beschreibung oder neuer Job]"},
        {"Ed_filename", &J::Ed_filename, ""},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(job.*c.member, c.initial);
    }

    // The indexes are read while the table is built, which is fine as the job is const.
    // ChecksumMethod must agree with the index of grp_calc.
    struct GroupCase { const char* group; int itemIndex; int initial; } groups[] = {
        {"mask kind: wildcards", job.MaskKind.ItemIndex(), J::rd_wildcards},
        {"size mode: smaller than", job.SizeMode.ItemIndex(), J::chk_files_size_smaller},
        {"date mode: range", job.DateMode.ItemIndex(), J::rd_date_range},
        {"date kind: last write", job.DateKind.ItemIndex(), J::rd_change},
        {"grp_calc: MD5", job.grp_calc.ItemIndex(), 1},
        {"ChecksumMethod", job.ChecksumMethod(), 1},
    };
    for (const auto& c : groups) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(c.itemIndex, c.initial);
    }

    EXPECT_TRUE(job.lb_paths.empty());
    EXPECT_TRUE(job.lb_files.empty());
    EXPECT_TRUE(job.lb_excludes.empty());
    // The pickers start on 28 March 2006 at 00:00: a reader that rounds to the nearest day keeps that day.
    for (double day : {job.dt_abs, job.dt_from, job.dt_to}) {
        EXPECT_EQ(day, 38804.0);
        EXPECT_EQ(std::nearbyint(day), day);
    }
}

TEST(JobSettings, PlaceholderTextsFollowTheLanguage) {
    J job;
    // English comes first because a new job already holds the German texts; switching to German at
    // once would prove nothing.
    job.ApplyLanguage(LangEnglish);
    EXPECT_EQ(job.ed_description, "[No description]");
    EXPECT_EQ(job.lbl_description, "[No description or new job]");
    job.ApplyLanguage(LangGerman);
    EXPECT_EQ(job.ed_description, "[Keine Beschreibung]");
    EXPECT_EQ(job.lbl_description, "[Keine Beschreibung oder neuer Job]");

    // Fills both the edit field and the label, and from then on a language change must leave both
    // alone.
    job.SetDescription("Fotos 2024");
    job.ApplyLanguage(LangEnglish);
    EXPECT_EQ(job.ed_description, "Fotos 2024");  // the user's own text is no placeholder
    EXPECT_EQ(job.lbl_description, "Fotos 2024");
}

TEST(RadioGroup, CheckingFollowsTheRadioButtonRules) {
    // From "item 1 checked": what each step leaves checked.
    struct Case { const char* step; int item; bool on; int after; } cases[] = {
        {"on unchecks the others", 2, true, 2},
        {"on again changes nothing", 1, true, 1},
        {"off of the checked one leaves none", 1, false, -1},
        {"off of another changes nothing", 0, false, 1},
        {"an item outside the group is ignored", 3, true, 1},
        {"a negative item is ignored", -1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // A new group for each row, so no step depends on the one before.
        RadioGroup<3> group(1);
        group.SetChecked(c.item, c.on);
        EXPECT_EQ(group.ItemIndex(), c.after);
        // With after at -1 no i matches, so this also demands that every button is off.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(group.Checked(i), i == c.after);
    }

    // Set one after the other from keys that are all true: the last one wins; all false: none stays.
    RadioGroup<2> mask(J::rd_wildcards);
    mask.SetChecked(J::rd_wildcards, true);
    mask.SetChecked(J::rd_regular, true);
    EXPECT_EQ(mask.ItemIndex(), J::rd_regular);
    // Wildcards is already off, so this changes nothing; the next call switches off the checked
    // item and leaves none.
    mask.SetChecked(J::rd_wildcards, false);
    mask.SetChecked(J::rd_regular, false);
    EXPECT_EQ(mask.ItemIndex(), -1);
    // While nothing is checked the index itself is -1, so a bare comparison of item and index
    // would wrongly answer true.
    EXPECT_FALSE(mask.Checked(-1));
}

// Setting an index clamps where SetChecked ignores: 3 in a group of three becomes 2, the last
// item, and any negative value becomes -1. A job file with a Method above 2 relies on this to read
// as SHA-1.
TEST(RadioGroup, ItemIndexIsClampedLikeTheControl) {
    struct Case { int set; int itemIndex; } cases[] = {
        {0, 0}, {2, 2}, {3, 2}, {1000, 2}, {-1, -1}, {-7, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        RadioGroup<3> calc;
        calc.SetItemIndex(c.set);
        EXPECT_EQ(calc.ItemIndex(), c.itemIndex);
        // The constructor has to apply the same limits as the setter.
        EXPECT_EQ(RadioGroup<3>(c.set).ItemIndex(), c.itemIndex);
    }
}

// Turns the list into plain pairs, so one comparison covers order, texts and check states
// together.
std::vector<std::pair<std::string, bool>> Entries(const ExcludeList& list) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& e : list)
        out.emplace_back(e.Text, e.Checked);
    return out;
}

TEST(ExcludeList, KeepsSortedOrderAndEachEntrysCheckState) {
    ExcludeList list;
    list.Add("/srv/tmp/", true);
    list.Add("/home/b/", false);
    list.Add("/home/a/cache/", true);
    list.Add("/Home/B/", false);  // from a file edited by hand: kept as it stands
    list.Add("/home/a/", false);
    // Letter case aside first, so a capital entry stands beside its lower-case twin.
    const std::vector<std::pair<std::string, bool>> sorted = {
        {"/home/a/", false}, {"/home/a/cache/", true}, {"/Home/B/", false},
        {"/home/b/", false}, {"/srv/tmp/", true},
    };
    EXPECT_EQ(Entries(list), sorted);

    // The check state belongs to the entry, not to its place: adding before it moves both.
    list.Add("/a/", false);
    // "/home/a/cache/" stood at 1 behind "/home/a/". The new "/a/" goes to the front and pushes it
    // to 2, and its check mark has to follow.
    EXPECT_EQ(list.IndexOf("/home/a/cache/"), 2);
    EXPECT_TRUE(list.Checked(2));
    // Places shift with every addition or removal, so the index is looked up right before each
    // use.
    list.SetChecked(list.IndexOf("/srv/tmp/"), false);
    list.Remove(list.IndexOf("/home/a/"));
    const std::vector<std::pair<std::string, bool>> after = {
        {"/a/", false}, {"/home/a/cache/", true}, {"/Home/B/", false},
        {"/home/b/", false}, {"/srv/tmp/", false},
    };
    EXPECT_EQ(Entries(list), after);

    // Indexes outside the list change nothing.
    list.SetChecked(-1, true);
    list.SetChecked(list.Count(), true);
    list.Remove(list.Count());
    EXPECT_EQ(Entries(list), after);
    EXPECT_FALSE(list.Checked(99));
    // Sorting disregards letter case but searching does not, otherwise "/Home/B/" and "/home/b/"
    // could not be told apart.
    EXPECT_EQ(list.IndexOf("/home/A/cache/"), -1);  // lookup is exact
}

TEST(ExcludeList, TextIsHeldOnceAndStaysActiveWhenEitherCopyWas) {
    struct Case { const char* name; bool first, second, checked; } cases[] = {
        {"both unchecked", false, false, false},
        {"checked then unchecked", true, false, true},
        {"unchecked then checked", false, true, true},
        {"both checked", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExcludeList list;
        // A neighbour that sorts behind "/data/old/", so the shared index and the count of 2 are
        // checked in a list that holds more than the repeated text.
        list.Add("/x/", false);
        const int first = list.Add("/data/old/", c.first);
        const int second = list.Add("/data/old/", c.second);
        // The second call returns the place of the existing entry instead of making a new one. The
        // states are combined with "or", so a repeated line can switch an exclude on but not off.
        EXPECT_EQ(first, second);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.Checked(second), c.checked);
    }
}

// A list read from a file is added at once; it must come out as the entries added one by one.
TEST(ExcludeList, AddingAllAtOnceEqualsAddingOneByOne) {
    // The fixed seed makes a failure repeatable from run to run.
    std::mt19937 rng(4);
    // Capitals, an umlaut and an empty part produce case twins and texts with a common beginning.
    // At most 7 x 7 x 9 = 441 combinations exist, so 300 draws bring repeated texts, often with
    // different check states.
    const char* const parts[] = {"/a/", "/A/", "/b/", "/ä/", "/a/b/", "/B/a/", ""};
    std::vector<ExcludeEntry> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back({std::string(parts[rng() % 7]) + parts[rng() % 7] + std::to_string(rng() % 9), rng() % 3 == 0});
    ExcludeList oneByOne, atOnce;
    // Both lists start with an entry, because AddAll must merge into what is there and not replace
    // it.
    oneByOne.Add("/kept/", true);
    atOnce.Add("/kept/", true);
    for (const auto& e : entries)
        oneByOne.Add(e.Text, e.Checked);
    atOnce.AddAll(entries);
    EXPECT_EQ(Entries(atOnce), Entries(oneByOne));
}

TEST(ExcludeList, UserEntriesAreLowerCaseAndActive) {
    ExcludeList list;
    list.Add("/media/fotos/", false);
    // Empty text is turned down with -1 and leaves the list as it was.
    EXPECT_EQ(list.AddActive(""), -1);
    EXPECT_EQ(list.Count(), 1);

    // The text is lowered before the search, so it meets the existing entry and checks it instead
    // of adding a twin. Add, by contrast, keeps capitals.
    const int index = list.AddActive("/Media/FOTOS/");  // already there, unchecked
    EXPECT_EQ(list[index].Text, "/media/fotos/");
    EXPECT_TRUE(list.Checked(index));
    EXPECT_EQ(list.Count(), 1);

    // Lowering must handle letters beyond ASCII too; a bytewise conversion would leave the umlauts
    // as capitals.
    const int umlaut = list.AddActive("/Daten/ÄRGER/Übersicht.TXT");
    EXPECT_EQ(list[umlaut].Text, "/daten/ärger/übersicht.txt");
    EXPECT_TRUE(list.Checked(umlaut));
}

TEST(JobModel, SnapshotIsIndependentOfLaterChanges) {
    JobModel model;
    model.Modify([](J& s) {
        s.lb_paths = {"/data/"};
        s.lb_excludes.AddActive("/data/tmp/");
        s.ed_size_smaller = "12";
    });
    const J snapshot = model.Snapshot();

    // Touches a vector, the exclude list, a text and two radio groups, so storage shared with the
    // snapshot would show in at least one of them.
    model.Modify([](J& s) {
        s.lb_paths.push_back("/more/");
        // Has to come before the next line: "/data/cache/" sorts ahead of "/data/tmp/" and would
        // take over index 0.
        s.lb_excludes.SetChecked(0, false);
        s.lb_excludes.AddActive("/data/cache/");
        s.ed_size_smaller = "x";
        s.grp_calc.SetItemIndex(J::CalcSha1);
        s.SizeMode.SetChecked(J::chk_files_sizerange, true);
    });

    EXPECT_EQ(snapshot.lb_paths, std::vector<std::string>{"/data/"});
    ASSERT_EQ(snapshot.lb_excludes.Count(), 1);
    EXPECT_EQ(snapshot.lb_excludes[0], (ExcludeEntry{"/data/tmp/", true}));
    EXPECT_EQ(snapshot.ed_size_smaller, "12");
    EXPECT_EQ(snapshot.ChecksumMethod(), J::CalcMd5);
    EXPECT_EQ(snapshot.SizeMode.ItemIndex(), J::chk_files_size_smaller);
    // Makes sure the edits really reached the model; without them the checks above would pass for
    // nothing.
    EXPECT_NE(snapshot, model.Settings());
}

TEST(JobModel, ChangedOnlyWhenSomethingChanged) {
    JobModel model;
    int changed = 0;
    // A lambda connected without a receiver object runs inside the emit, so the counter is up to
    // date as soon as Modify returns.
    QObject::connect(&model, &JobModel::Changed, [&] { ++changed; });

    // Calling Modify is not itself a change: an assignment that leaves the settings equal returns
    // false and emits nothing, and so does replacing the job with an equal one.
    EXPECT_FALSE(model.Modify([](J& s) { s.chk_recursive = true; }));  // already on
    EXPECT_FALSE(model.Replace(J{}));
    EXPECT_EQ(changed, 0);

    EXPECT_TRUE(model.Modify([](J& s) { s.lb_excludes.Add("/a/", false); }));
    EXPECT_TRUE(model.Modify([](J& s) { s.lb_excludes.SetChecked(0, true); }));  // a check state alone
    EXPECT_EQ(changed, 2);

    // An edit that fails half-way leaves the job as it was.
    EXPECT_THROW(model.Modify([](J& s) {
        // Changes the list before throwing, so an edit made directly on the live settings would
        // leave "/half/" behind.
        s.lb_paths.push_back("/half/");
        throw std::runtime_error("failed");
    }), std::runtime_error);
    EXPECT_TRUE(model.Settings().lb_paths.empty());
    // Still 2: the exception reaches the caller and no signal is sent for the abandoned edit.
    EXPECT_EQ(changed, 2);
}

}  // namespace
}  // namespace tf
