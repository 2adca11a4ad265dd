/*
 * Builds one fixed search result of three groups of three files, loads it into a result tree and
 * lets tests read and set check states by file name. The tree walks all go from First through Next
 * and keep the nodes of level 1, the files. Filling has to come before marking, because the
 * marking looks its files up in the tree.
 */
#include "selection_store.h"

namespace tf::test {

namespace {

constexpr double kDay = 38344;  // 23.12.2004
// Times are fractions of a day: 17 * kHour is 17:00 and 1.0 / 1440 is one minute, so kDay + 1 +
// 1.0 / 1440 is 00:01 on 24.12.2004.
constexpr double kHour = 1.0 / 24;

}  // namespace

SearchResult SelectionResult() {
    auto folders = std::make_shared<FolderTable>();
    // Registers the folder and keeps what the table returns for it in the file, so the result has
    // to carry this same table in Folders.
    const auto file = [&](const char* folder, const char* name, int64_t size, const char* checksum, double date) {
        return Datei{name, folders->RegisterFolder(folder), size, checksum, date};
    };
    SearchResult r;
    r.Groups = {
        {"AAAA",
         {file("/data/", "readme.txt", 100, "AAAA", kDay + 8 * kHour),
          file("/data/sub/", "txt2html.exe", 100, "AAAA", kDay + 17 * kHour),
          file("/database/", "NOTES", 100, "AAAA", kDay + 1 + 1.0 / 1440)}},
        {"BBBB",
         {file("/Data/", "photo.JPG", 200, "BBBB", kDay + 23 * kHour + 59.0 / 1440),
          file("/mnt/usb/photos/", "photo.jpg", 200, "BBBB", kDay + 2.5),
          file("/mnt/usb2/", "gone.jpg", 200, "BBBB", kDay + 2.5)}},
        {"CCCC",
         {file("/k1/", "first.bin", 300, "CCCC", kDay + 3.5), file("/k2/", "second.bin", 300, "CCCC", kDay + 3.5),
          file("/k3/", "third.bin", 300, "CCCC", kDay + 3.5)}},
    };
    r.Folders = folders;
    r.CounterText = "Ergebnis: 9";
    return r;
}

void MarkHandledFiles(ResultTree& tree) {
    // The check state is set before the node is disabled, so first.bin ends up both handled and
    // checked.
    tree.SetCheckState(FileNamed(tree, "first.bin"), kChecked);
    TreeUpdateBlock action(tree);
    tree.DisableFileNode("/mnt/usb2/gone.jpg");
    tree.DisableFileNode("/k1/first.bin");
}

void FillSelectionStore(ResultTree& tree) {
    FillFromSearchResult(tree, SelectionResult());
    MarkHandledFiles(tree);
}

NodeRef FileNamed(const ResultTree& tree, const std::string& name) {
    // The comparison is exact, so photo.JPG and photo.jpg are two different files here.
    for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref))
        if (ref.Level() == 1 && tree.Node(ref)->Data.Name == name)
            return ref;
    return kNoNode;
}

std::set<std::string> CheckedNames(const ResultTree& tree) {
    std::set<std::string> names;
    for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref))
        if (ref.Level() == 1 && tree.Node(ref)->CheckState == kChecked)
            names.insert(tree.Node(ref)->Data.Name);
    return names;
}

void SetCheckedNames(ResultTree& tree, const std::set<std::string>& names) {
    TreeUpdateBlock block(tree);
    // A name that no file node bears has no effect.
    for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref))
        if (ref.Level() == 1)
            tree.SetCheckState(ref, names.count(tree.Node(ref)->Data.Name) ? kChecked : kUnchecked);
}

std::set<std::string> AllNames() {
    return {"readme.txt", "txt2html.exe", "NOTES", "photo.JPG", "photo.jpg", "gone.jpg",
            "first.bin", "second.bin", "third.bin"};
}

}  // namespace tf::test
