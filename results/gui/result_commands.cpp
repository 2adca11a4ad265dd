/*
 * Joins the result window to its menus, tree popup, search panel and keys, and turns each command
 * into calls on window_ and host_. The constructor creates the actions and controls without
 * captions, has the translator fill them in by object name, and then starts filtering the
 * application's key events. Handlers that act on the tree, the files or the job first ask
 * Blocked() and return silently when it holds; closing the window, hiding the search panel and
 * showing help do not ask. The search keeps its text, resume node and tree generation between
 * calls, and compression depends on whether the export dialog was opened before.
 */
#include "results/gui/result_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QFile>
#include <algorithm>

#include "platform/associated_program.h"
#include "platform/drives.h"
#include "platform/message_service.h"
#include "results/export/export_names.h"
#include "results/gui/named_controls.h"
#include "results/gui/path_label.h"
#include "results/gui/result_tree_model.h"
#include "results/gui/selection_commands.h"
#include "results/gui/result_window_parts.h"
#include "results/tree_cells.h"
#include "services/dialog_texts.h"
#include "services/format_settings.h"
#include "services/gui/path_text.h"
#include "services/gui/tpref_dlg.h"
#include "services/gui/window_translator.h"
#include "services/language.h"
#include "services/lower_case.h"
#include "services/qkutils.h"
#include "services/steplog.h"
#include "services/window_texts.h"

namespace tf {

namespace {

// The unit name passed with each step-log line here; together with the step number it identifies
// the place that wrote the line.
constexpr const char* kUnit = "resdlg";
constexpr const char* kUnexpectedEnd = "Error: Unexpected End";

// Reads the bytes as UTF-8, as toStdString() writes them, so umlauts survive the way from the text
// table to a label and back.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The table of German and English texts, German first. A Caption key must equal the object name
// given in BuildMenus() or BuildSearchPanel(), since those items are created with no text of their
// own; renaming one side alone leaves the item blank. Ids entries are fetched by number through
// Ids(), and a String entry by its key through GetText(). Several Ids entries are pieces of one
// message that the handlers join with line breaks, so a piece should be changed together with its
// neighbours.
WindowTexts CommandTexts() {
    WindowTexts t;
    t.Caption("Lschen1", "Löschen...", "Delete...")
        .Caption("Umbenennen1", "Umbenennen...", "Rename...")
        .Caption("Komprimieren1", "Komprimieren...", "Compress...")
        .Caption("Fensterschlieen1", "Fenster schließen", "Close window")
        .Caption("Bearbeiten1", "Bearbeiten", "Edit")
        .Caption("Suchen1", "Suchen...", "Search...")
        .Caption("forwardsearch", "Weitersuchen", "Forward search")
        .Caption("InterneAnsicht1", "Interne Ansicht", "Internal view")
        .Caption("ExterneAnsicht1", "Externe Ansicht", "External view")
        .Caption("OrdnerimExplorerffnen1", "Ordner im Dateimanager öffnen...", "Display folder in the file manager...")
        .Caption("KompletteListedrucken1", "Komplette Liste drucken", "Print complete result")
        .Caption("Referenzordner1", "Referenzordner...", "Reference folder...")
        .Caption("Ausnahmenliste1", "Ausnahmenliste", "Excluded files list")
        .Caption("Listeanzeigen1", "Liste anzeigen...", "Show excluded files list...")
        .Caption("Dateienhinzufgen1", "Datei(en) hinzufügen", "Add file(s)")
        .Caption("Verzeichnishinzufgen1", "Selektiertes Verzeichnis hinzufügen", "Add selected directory")
        .Caption("SelektiertesWurzelverzeichnisRoothinzufgen1", "Selektiertes Wurzelverzeichnis (Root) hinzufügen",
                 "Add selected root directory")
        .Caption("Export1", "Export", "Export")
        .Caption("AlleFormate1", "Alle Formate...", "All formats...")
        .Caption("Jobs1", "Jobs", "Jobs")
        .Caption("JobVerwaltung1", "Job-Verwaltung", "Job Administration")
        .Caption("Hilfe1", "Hilfe", "Help")
        .Caption("berErgebnisfenster1", "über das Ergebnisfenster", "about this result window")
        .Caption("berExportFunktionen1", "über Export-Funktionen", "about export functions")
        .Caption("berdieAusnahmenliste1", "über die Ausnahmenliste", "about the excluded files list")
        .Caption("berdieeingebauteKompression1", "über die eingebaute Kompression", "about the internal file compression")
        .Caption("berdasSQXArchivformat1", "über das SQX-Archivformat", "about the SQX archive format")
        .Caption("berdieAlgorithmen1", "über die Algorithmen", "about the algorithms")
        .Caption("berReferenzordner1", "über Referenzordner", "about reference folder")
        .Caption("InterneAnsicht2", "Interne Ansicht", "Internal view")
        .Caption("ExterneAnsicht2", "Externe Ansicht", "External view")
        .Caption("OrdnerimExplorerffnen2", "Ordner im Dateimanager öffnen...", "Display folder in the file manager...")
        .Caption("Label5", "Suchbegriff:", "Search string:")
        .Caption("checkfile", "Dateiname", "Filename")
        .Caption("checkpath", "Pfad", "Path")
        .Caption("checksize", "Größe", "Size")
        .Caption("checkdate", "Datum", "Date")
        .Caption("checkwholeword", "Ganzes Wort", "Whole word")
        .Caption("bustartsearch", "Start", "Start")
        .Caption("bunextsearch", "Weiter (Alt-N)", "Next (Alt-N)")
        .Caption("buclosesearch", "X", "X")
        .Caption("Label6", "Legende:", "Legend:")
        .Caption("Label7", "'Start' startet die Suche immer von der ersten Datei an.",
                 "'Start' always starts with the first file in the tree.")
        .Caption("Label8", "'Weiter' sucht ab der aktuell selektierten Datei.", "'Next' starts with the selected file.")
        .Caption("Label10", "Platzhalter (wie ? oder *) sind nicht erlaubt.",
                 "Wildcards (like \"?\" or \"*\") are not permitted.")
        .Ids(12, "Beim Exportieren der Ergebnisliste trat ein Fehler auf!", "Error when exporting the results!")
        .Ids(14, "Keine Informationen gefunden!", "No information found!")
        .Ids(15, "Wollen Sie die angegebene Datei", "Would you display the file")
        .Ids(16, "mit ", "with")
        .Ids(17, " anzeigen lassen?", " now?")
        .Ids(42, "Fehler bei der Ansicht einer Datei!", "Error when displaying the file!")
        .Ids(89, "Fehler bei Übergabe der Dateien zur Ausnahmenliste!", "Error when adding files to excluded files list!")
        .Ids(90, "Keine Drucker gefunden!", "No printer found!")
        .Ids(360, "Wollen Sie wirklich alle selektierten Dateien der Ausnahmenliste ",
             "Do you really want to move all selected files to the")
        .Ids(361, "übergeben? Wenn alle Dateien in einem Verzeichnis liegen, ist ",
             "excluded files list? If all files lying in the same directory,")
        .Ids(362, "es besser, dies über das Popup-Menü zu übergeben!", "it is better to select this directory in the popup menu!")
        .Ids(402, "Wollen Sie wirklich das folgende Verzeichnis der Ausnahmenliste übergeben?",
             "Do you really wish to insert the directory mentioned below into the excluded files list?")
        .Ids(403, "Verzeichnis: ", "Directory: ")
        .Ids(404, "Bei allen Dateien, die in diesem Verzeichnis liegen, werden die Checkboxen aus Sicherheitsgründen ",
             "Please note that in this case the check boxes of all files within this directory will be removed (for safety reasons).")
        .Ids(405, "entfernt.", " ")
        .Ids(463, "0 Bytes", "0 Bytes")
        .Ids(1000, "Sie sollten dringend erst die Daten exportieren bevor Sie diese ",
             "It`s highly recommended to export the search results")
        .Ids(1001, "versuchen zu packen. So haben Sie immer noch eine Liste der ",
             "before you compress the files. After that, you always have a")
        .Ids(1002, "Dateien auch wenn es zu einem Fehler beim Packen kommt. ",
             "list when an error hang up the compression process.")
        .Ids(1003, "Näheres entnehmen Sie bitte der Hilfe.", "For further information contact the on-line help.")
        .Ids(2203, "Nichts gefunden!", "Nothing found!")
        .String("ProgramFile",
                "Diese Datei ist ein Programm oder ein Skript. Tandriflex startet keine Programme; öffnen Sie sie "
                "bei Bedarf selbst:",
                "This file is a program or a script. Tandriflex does not start programs; open it yourself if you "
                "need to:");
    return t;
}

}  // namespace

// The window becomes the QObject parent, so this object is deleted with the window at the latest.
// Both references are kept for the object's whole life, so the host must live as long as commands
// can still run.
ResultCommands::ResultCommands(ResultWindowParts& window, ResultCommandsHost& host)
    : QObject(&window.Window()), window_(window), host_(host) {
    setObjectName(QStringLiteral("ResultCommands"));
    // Menus and search panel have to exist before the translator's Apply() below, because it is
    // what gives their empty actions, labels and buttons a text.
    BuildMenus();
    BuildSearchPanel();
    lang_ = new WindowTranslator(&window_.Window(), CommandTexts());
    lang_->Apply();
    // The window sees its keys before its controls do.
    qApp->installEventFilter(this);
}

ResultCommands::~ResultCommands() { qApp->removeEventFilter(this); }

std::string ResultCommands::Ids(int number) const { return lang_->Ids(number); }

int ResultCommands::Ask(const std::string& text, MsgKind kind, MsgButtons buttons) {
    return MessageDlg(host_.Messages(), text, kind, buttons);
}

// Creates an action owned by the menu, appends it and binds it to a member function of this
// object. The lambda drops the checked flag that triggered carries, so the handlers can stay
// without parameters. An empty key, the default argument, leaves the action without a shortcut.
QAction* ResultCommands::Item(QMenu* menu, const char* name, void (ResultCommands::*handler)(), const QKeySequence& key) {
    auto* action = new QAction(menu);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        action->setShortcut(key);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    menu->addAction(action);
    return action;
}

void ResultCommands::BuildMenus() {
    QMenuBar* bar = window_.Window().menuBar();
    QMenu* file = window_.FileMenu();
    const QList<QAction*> fileItems = file->actions();
    // The entry that led the file menu before anything was added here. It stays the fixed anchor
    // for the insertions below, and is null for an empty menu, in which case Qt appends instead.
    QAction* first = fileItems.isEmpty() ? nullptr : fileItems.front();
    // Item() appends at the end, so the action is taken out again and put before the anchor. Since
    // the anchor never moves, the calls keep their order: inserting Lschen1, Umbenennen1 and
    // Komprimieren1 before an old entry X gives Lschen1, Umbenennen1, Komprimieren1, X.
    // removeAction() only detaches the action and does not delete it.
    const auto fileItem = [&](const char* name, void (ResultCommands::*handler)(), const QKeySequence& key) {
        QAction* action = Item(file, name, handler, key);
        file->removeAction(action);
        file->insertAction(first, action);
    };
    fileItem("Lschen1", &ResultCommands::Lschen1Click, QKeySequence(Qt::Key_F8));
    fileItem("Umbenennen1", &ResultCommands::Umbenennen1Click, QKeySequence(Qt::Key_F6));
    fileItem("Komprimieren1", &ResultCommands::Komprimieren1Click, QKeySequence(Qt::Key_F7));
    // This separator divides the three file actions from the older entries; the next one, added at
    // the end, sets the close command apart.
    file->insertSeparator(first);
    file->addSeparator();
    Item(file, "Fensterschlieen1", &ResultCommands::Fensterschlieen1Click, QKeySequence(Qt::Key_F11));

    QMenu* selection = window_.Selection().Menu();
    auto* edit = new QMenu(bar);
    edit->setObjectName(QStringLiteral("Bearbeiten1"));
    // Inserted before the selection menu's own action, so this menu stands to the left of it in
    // the bar; the menus made further down are appended at the right end.
    bar->insertMenu(selection->menuAction(), edit);
    Item(edit, "Suchen1", &ResultCommands::Suchen1Click, QKeySequence(Qt::CTRL | Qt::Key_F));
    // Kept as a member because the search switches it on and off together with the panel's
    // bunextsearch_ button. It starts disabled, as there is no hit yet to continue from.
    forwardsearch_ = Item(edit, "forwardsearch", &ResultCommands::forwardsearchClick, QKeySequence(Qt::ALT | Qt::Key_N));
    forwardsearch_->setEnabled(false);
    edit->addSeparator();
    Item(edit, "InterneAnsicht1", &ResultCommands::InterneAnsicht1Click, QKeySequence(Qt::Key_F3));
    Item(edit, "ExterneAnsicht1", &ResultCommands::ExterneAnsicht1Click, QKeySequence(Qt::Key_F4));
    Item(edit, "OrdnerimExplorerffnen1", &ResultCommands::OrdnerimExplorerffnen1Click, QKeySequence(Qt::Key_F5));
    edit->addSeparator();
    Item(edit, "KompletteListedrucken1", &ResultCommands::KompletteListedrucken1Click);

    selection->addSeparator();
    Item(selection, "Referenzordner1", &ResultCommands::Referenzordner1Click, QKeySequence(Qt::ALT | Qt::Key_R));

    // Appends a menu with an empty title. Its object name is what the translator later finds the
    // title by.
    const auto menu = [bar](const char* name) {
        auto* m = bar->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    QMenu* excludes = menu("Ausnahmenliste1");
    Item(excludes, "Listeanzeigen1", &ResultCommands::Listeanzeigen1Click);
    excludes->addSeparator();
    Item(excludes, "Dateienhinzufgen1", &ResultCommands::Dateienhinzufgen1Click);
    Item(excludes, "Verzeichnishinzufgen1", &ResultCommands::Verzeichnishinzufgen1Click);
    Item(excludes, "SelektiertesWurzelverzeichnisRoothinzufgen1",
         &ResultCommands::SelektiertesWurzelverzeichnisRoothinzufgen1Click);
    Item(menu("Export1"), "AlleFormate1", &ResultCommands::AlleFormate1Click);
    Item(menu("Jobs1"), "JobVerwaltung1", &ResultCommands::JobVerwaltung1Click);
    QMenu* help = menu("Hilfe1");
    // Pairs each help item's object name with the topic number handed to the host. These items
    // skip Item(), because its handlers take no parameter and these need their topic.
    const std::pair<const char*, int> topics[] = {
        {"berErgebnisfenster1", 10034}, {"berExportFunktionen1", 10029}, {"berdieAusnahmenliste1", 10030},
        {"berdieeingebauteKompression1", 10028}, {"berdasSQXArchivformat1", 10019}, {"berdieAlgorithmen1", 10046},
        {"berReferenzordner1", 10033},
    };
    for (const auto& [name, topic] : topics) {
        auto* action = help->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        // The topic is copied into the lambda by an init-capture: the loop variable is gone when
        // the item is clicked, and C++17 does not allow a structured binding to be captured
        // directly.
        connect(action, &QAction::triggered, this, [this, topic = topic] { ShowHelpTopic(topic); });
    }

    // The tree's popup menu: the views first, then the selection submenu. Each runs the menu's
    // view between a step-log line of its start and one of its end.
    const struct PopupView {
        const char* Name;
        void (ResultCommands::*Run)();
        Qt::Key Key;
        int32_t StartStep;
        const char* Start;
        int32_t EndStep;
        const char* End;
    } views[] = {
        {"InterneAnsicht2", &ResultCommands::InterneAnsicht1Click, Qt::Key_F3, 69, "Start internal view", 70,
         "End of internal view"},
        {"ExterneAnsicht2", &ResultCommands::ExterneAnsicht1Click, Qt::Key_F4, 71, "Start of external view", 72,
         "End of external view"},
        {"OrdnerimExplorerffnen2", &ResultCommands::OrdnerimExplorerffnen1Click, Qt::Key_F5, 82,
         "Start of display directory", 83, "End of display directory"},
    };
    QMenu* popup = window_.Popup();
    const QList<QAction*> popupItems = popup->actions();
    // As in the file menu, the old first entry is the fixed anchor, so the three views end up
    // above it in table order; with an empty popup they are appended.
    QAction* before = popupItems.isEmpty() ? nullptr : popupItems.front();
    for (const PopupView& view : views) {
        auto* action = new QAction(popup);
        action->setObjectName(QString::fromLatin1(view.Name));
        action->setShortcut(QKeySequence(view.Key));
        // The Edit menu's items hold the same F3, F4 and F5. If both actions of a pair were active
        // in the window, Qt would treat the key as ambiguous and trigger neither.
        action->setShortcutContext(Qt::WidgetShortcut);  // shown only; the window's own items take the keys
        // The view is captured by value because the table is local to this method; the texts it
        // points to are string literals and outlive it. Both log lines are written even when the
        // handler returns at once, for example because Blocked() holds or nothing is selected.
        connect(action, &QAction::triggered, this, [this, view] {
            WriteStepLog(kUnit, view.StartStep, view.Start);
            (this->*view.Run)();
            WriteStepLog(kUnit, view.EndStep, view.End);
        });
        popup->insertAction(before, action);
    }
}

void ResultCommands::BuildSearchPanel() {
    QWidget* panel = window_.SearchPanel();
    // Takes the member pointer by reference, so that one call both creates the check box and
    // stores it in its field for Matches() to read later.
    const auto box = [panel](QCheckBox*& b, const char* name, bool on) {
        b = new QCheckBox(panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(on);
    };
    editsearch_ = new QLineEdit(panel);
    editsearch_->setObjectName(QStringLiteral("editsearch"));
    // A search looks at name and path unless the user chooses otherwise. The states are read anew
    // for each node compared, so a box changed after Start already counts for the following Next.
    box(checkfile_, "checkfile", true);
    box(checkpath_, "checkpath", true);
    box(checksize_, "checksize", false);
    box(checkdate_, "checkdate", false);
    box(checkwholeword_, "checkwholeword", false);
    bustartsearch_ = MakeButton(panel, "bustartsearch");
    bunextsearch_ = MakeButton(panel, "bunextsearch");
    buclosesearch_ = MakeButton(panel, "buclosesearch");
    // Enabled only by a hit in Search(), in step with forwardsearch_.
    bunextsearch_->setEnabled(false);
    buclosesearch_->setFixedWidth(28);

    // Giving the panel to the layout's constructor installs the layout on it. The three rows
    // below, search line, check boxes and legend, each span both grid columns.
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(panel, "Label5"));
    row->addWidget(editsearch_, 1);
    row->addWidget(bustartsearch_);
    row->addWidget(bunextsearch_);
    row->addWidget(buclosesearch_);
    layout->addLayout(row, 0, 0, 1, 2);
    auto* boxes = new QHBoxLayout;
    for (QCheckBox* b : {checkfile_, checkpath_, checksize_, checkdate_, checkwholeword_})
        boxes->addWidget(b);
    // The stretch takes up the spare width, so the check boxes stay together at the left instead
    // of spreading over the row.
    boxes->addStretch();
    layout->addLayout(boxes, 1, 0, 1, 2);
    auto* legend = new QVBoxLayout;
    legend->setSpacing(0);
    for (const char* name : {"Label6", "Label7", "Label8", "Label10"})
        legend->addWidget(MakeLabel(panel, name));
    layout->addLayout(legend, 2, 0, 1, 2);

    connect(bustartsearch_, &QPushButton::clicked, this, [this] { bustartsearchClick(); });
    connect(bunextsearch_, &QPushButton::clicked, this, [this] { bunextsearchClick(); });
    connect(buclosesearch_, &QPushButton::clicked, this, [this] { buclosesearchClick(); });
    // Enter in the search field acts like the Start button, so it begins again at the first node
    // and does not continue from the last hit.
    connect(editsearch_, &QLineEdit::returnPressed, this, [this] { bustartsearchClick(); });
}

// The filter sits on the application and therefore sees the events of every object, not only this
// window's. The widget test has to come before the cast, since a key event can also pass through
// objects that are not widgets. Comparing window() leaves dialogs and open popup menus alone: they
// are windows of their own, so Esc there still closes just them.
bool ResultCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_.Window()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc with any modifiers closes the window; F11 without them is its menu item's.
        if (key->key() == Qt::Key_Escape) {
            // Returning true afterwards consumes the key, so the focused control does not handle
            // the same Esc once more.
            Fensterschlieen1Click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// A search, a save, a load or a file action under way: nothing starts beside it.
bool ResultCommands::Blocked() const { return window_.IoBusy() || host_.CommandsBlocked(); }

// Looks at the first selected row only, even when several are selected. The views take an empty
// result, from no selection or from a node that is not a candidate, as nothing to show.
std::string ResultCommands::SelectedPath() const {
    const QModelIndexList selected = window_.vst1()->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return {};
    const NodeRef ref = window_.Model().RefOf(selected.front());
    return window_.Tree().IsCandidate(ref) ? window_.Tree().FullPath(ref) : std::string();
}

// ---- the file actions ------------------------------------------------------------------------

void ResultCommands::Lschen1Click() {
    if (Blocked())
        return;
    // Logged only after the Blocked() test, so the line means that the dialog was really asked
    // for.
    WriteStepLog(kUnit, 73, "Delete windows called");
    host_.OpenDeleteDialog();
}

void ResultCommands::Umbenennen1Click() {
    if (Blocked())
        return;
    WriteStepLog(kUnit, 80, "Moving window called");
    host_.OpenMoveDialog();
}

void ResultCommands::Komprimieren1Click() {
    if (Blocked())
        return;
    WriteStepLog(kUnit, 75, "Compression windows called");
    // The flag is set once AlleFormate1Click() has opened the export dialog, and nothing in this
    // class clears it. It tells that an export was offered, not that one was made. Step 79 marks
    // this path and step 78 the one through the warning below, as both lines carry the same text.
    if (exportOffered_) {
        WriteStepLog(kUnit, 79, "Compression starts without export, but user has action confirmed");
        host_.OpenArchiveDialog();
        return;
    }
    WriteStepLog(kUnit, 76, "Export of data before compression not done");
    const std::string text = Ids(1000) + "\r\n" + Ids(1001) + "\r\n" + Ids(1002) + "\r\n" + Ids(1003);
    // Any answer but OK leaves through step 77 without opening the dialog. The flag stays unset,
    // so the warning appears again at the next attempt, until the export dialog has been opened.
    if (Ask(text, MsgKind::Warning, MsgButton::Ok | MsgButton::Cancel) != mrOk) {
        WriteStepLog(kUnit, 77, "Compression aborted because data not exported and user cancelled");
        return;
    }
    WriteStepLog(kUnit, 78, "Compression starts without export, but user has action confirmed");
    host_.OpenArchiveDialog();
}

// Reached from the menu item and from the Esc filter, and carried out even while Blocked() holds.
// The window is hidden, not destroyed, so the search text and the export flag outlast it. The host
// is told after the hiding, when the result window is already off the screen.
void ResultCommands::Fensterschlieen1Click() {
    WriteStepLog(kUnit, 2, "Close result window");
    window_.Window().hide();
    host_.ResultWindowClosed();
}

// ---- the tree search -------------------------------------------------------------------------

NodeRef ResultCommands::SearchResumeNode() const {
    // A tree cleared, replaced or reloaded since the last hit has no resume point.
    return resumeGeneration_ == window_.Tree().Generation() ? resume_ : kNoNode;
}

void ResultCommands::Suchen1Click() {
    if (Blocked())
        return;
    // The panel is laid over the detail area and takes its left edge, top and width. Its height is
    // at least what its own content needs: over details 60 pixels high, a panel with a size hint
    // of 110 becomes 110 high and reaches beyond them.
    QWidget* panel = window_.SearchPanel();
    const QRect details = window_.DetailInfo()->geometry();
    panel->setGeometry(details.left(), details.top(), details.width(), std::max(details.height(), panel->sizeHint().height()));
    // Opening the panel drops the old resume point, and both ways to continue stay disabled until
    // Start has found something. The typed text and the check boxes keep their state.
    resume_ = kNoNode;
    bunextsearch_->setEnabled(false);
    forwardsearch_->setEnabled(false);
    panel->show();
    // Brings the panel above its sibling widgets, which could otherwise cover it in the area they
    // share.
    panel->raise();
    editsearch_->setFocus();
}

void ResultCommands::buclosesearchClick() { window_.SearchPanel()->hide(); }
void ResultCommands::forwardsearchClick() { bunextsearchClick(); }

void ResultCommands::bustartsearchClick() {
    if (Blocked())
        return;
    // The text is taken over here and nowhere else. Next goes on with this stored text, so an edit
    // in the field has no effect on it until Start is pressed again.
    searchText_ = editsearch_->text().toStdString();
    Search(window_.Tree().First(), false);
}

void ResultCommands::bunextsearchClick() {
    if (Blocked())
        return;
    // The true flag makes an invalid resume node mean the end of the search. Without it, Search()
    // would fall back to the first node and begin again from the top.
    Search(SearchResumeNode(), true);
}

// Tests one node against the stored text, one ticked field after the other, and stops at the first
// that fits. Only nodes at level 1 can match, while Search() walks over the others too. The
// comparison is exact to the byte, so "Report" does not find "report.txt".
bool ResultCommands::Matches(NodeRef ref) const {
    const ResultTree& tree = window_.Tree();
    const TreeNode* node = tree.Node(ref);
    // The test for an empty text is needed because find() with an empty string succeeds at
    // position 0, which would make every level 1 node with a ticked field a hit.
    if (!node || ref.Level() != 1 || searchText_.empty())
        return false;
    const bool whole = checkwholeword_->isChecked();
    const auto test = [&](const std::string& field) {
        // With checkwholeword the entire field has to be equal, not just one word in it: "report"
        // then misses "report.txt", which it finds without the box.
        return whole ? field == searchText_ : field.find(searchText_) != std::string::npos;
    };
    if (checkfile_->isChecked() && test(node->Data.Name))
        return true;
    if (checkpath_->isChecked() && test(tree.FolderPath(ref)))
        return true;
    // The size is compared as plain decimal digits without separators or unit. Searching for
    // "1024" therefore also finds a size of 10240, unless checkwholeword is ticked.
    if (checksize_->isChecked() && test(std::to_string(node->Data.Size)))
        return true;
    // The date is compared in its displayed form under the current format settings, so the search
    // text has to be typed in that format, and a change of format changes what is found.
    return checkdate_->isChecked() && test(DateCellText(node->Data.Date, CurrentFormat()));
}

// Walks the tree from the given node in Next() order, including that node, and stops at the first
// match. It does not wrap around at the end. On a hit it shows the row and stores where to
// continue; on a miss it reports that nothing was found.
void ResultCommands::Search(NodeRef from, bool next) {
    const ResultTree& tree = window_.Tree();
    NodeRef hit = kNoNode;
    // An invalid start means the first node for a fresh search, but an immediate end for a
    // continued one. The latter happens when the last hit was the final node or when the tree has
    // changed since.
    for (NodeRef ref = from.Valid() ? from : (next ? kNoNode : tree.First()); ref.Valid(); ref = tree.Next(ref)) {
        if (Matches(ref)) {
            hit = ref;
            break;
        }
    }
    if (!hit.Valid()) {
        Ask(Ids(2203), MsgKind::Information, ButtonSet(MsgButton::Ok));
        // Only a miss by Next switches the continue commands off. A miss by Start leaves them and
        // the resume point as they were.
        if (next) {
            bunextsearch_->setEnabled(false);
            forwardsearch_->setEnabled(false);
        }
        return;
    }
    QTreeView* view = window_.vst1();
    const QModelIndex index = window_.Model().IndexOf(hit);
    // QTreeView also expands collapsed parents when it scrolls to an index, so a hit inside a
    // closed branch becomes visible.
    view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Rows extends the selection over all columns. SelectedPath() depends on that, because
    // selectedRows() returns only rows that are selected completely.
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The node after the hit, so that Next does not find the same one again; it is invalid when
    // the hit was the last node. Next starts from this stored node even if the user has selected
    // another row in between.
    resume_ = tree.Next(hit);
    // Stored together with the node, since SearchResumeNode() uses the node only while the tree
    // still has this generation. Setting one without the other would break that check.
    resumeGeneration_ = tree.Generation();
    bunextsearch_->setEnabled(true);
    forwardsearch_->setEnabled(true);
    view->setFocus();
}

// ---- the views -------------------------------------------------------------------------------

void ResultCommands::InterneAnsicht1Click() {
    if (Blocked())
        return;
    try {
        // The label first gets the "no information" text, so an early return does not leave the
        // previous file's program standing there.
        window_.ProgramLabel()->setText(Q(Ids(14)));
        const std::string path = SelectedPath();
        if (path.empty())
            return;
        // Every active language other than German gets the English viewer. The call comes back
        // when the viewer has closed, so the program and owner labels are filled in only after
        // that.
        host_.ShowInViewer(ActiveLanguage() == LangGerman ? LangGerman : LangEnglish, path);
        const QString program = PathText(host_.AssociatedProgram(path)).trimmed();
        window_.ProgramLabel()->setText(program.isEmpty() ? Q(Ids(14)) : program);
        window_.OwnerLabel()->setText(Q(host_.FileOwner(path)));
    } catch (...) {
        // Exceptions end here because Qt does not support letting them pass through its signal and
        // event handling. This view also tells the user, while the external view and the folder
        // command only write the log.
        WriteStepLog(kUnit, 36, kUnexpectedEnd);
        Ask(Ids(42), MsgKind::Error, ButtonSet(MsgButton::Ok));
    }
}

void ResultCommands::ExterneAnsicht1Click() {
    if (Blocked())
        return;
    try {
        window_.ProgramLabel()->setText(Q(Ids(14)));
        const std::string path = SelectedPath();
        if (path.empty())
            return;
        const std::string program = Q(host_.AssociatedProgram(path)).trimmed().toStdString();
        // Without an associated program nothing is opened, and the label keeps the "no
        // information" text set above.
        if (program.empty())
            return;
        window_.ProgramLabel()->setText(PathText(program));
        window_.OwnerLabel()->setText(Q(host_.FileOwner(path)));
        // The file is shown with its program, never started as one.
        if (IsProgramFile(path)) {
            Ask(lang_->GetText("ProgramFile") + "\r\n\r\n" + path, MsgKind::Information, ButtonSet(MsgButton::Ok));
            return;
        }
        if (host_.ConfirmAppStart()) {
            // Keeps the part after the last slash: "/usr/bin/viewer" becomes "viewer". Without a
            // slash rfind() returns npos, and npos + 1 wraps to 0, which keeps the whole string.
            const std::string name = program.substr(program.rfind('/') + 1);
            const std::string question = Ids(15) + "\r\n\r\n" + path + "\r\n\r\n" + Ids(16) + "\r\n\r\n" + name +
                                         "\r\n\r\n" + Ids(17);
            // Asked only when the preference wants it; any answer but Yes leaves the file
            // unopened.
            if (Ask(question, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) != mrYes)
                return;
        }
        host_.OpenWithAssociatedProgram(path);
    } catch (...) {
        WriteStepLog(kUnit, 68, kUnexpectedEnd);
    }
}

void ResultCommands::OrdnerimExplorerffnen1Click() {
    if (Blocked())
        return;
    try {
        const std::string folder = window_.Selection().FocusedFolder();
        if (folder.empty())
            return;
        host_.OpenFolder(folder);
        // Written after the host call has returned, so a call that throws leaves step 84 in the
        // log instead of this line.
        WriteStepLog(kUnit, 85, "Display directory " + folder + " in Windows Explorer");
    } catch (...) {
        WriteStepLog(kUnit, 84, kUnexpectedEnd);
    }
}

void ResultCommands::KompletteListedrucken1Click() {
    if (Blocked())
        return;
    try {
        // Checked first, so that no table is built for a long result when there is no printer to
        // send it to.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            Ask(Ids(90), MsgKind::Error, ButtonSet(MsgButton::Ok));
            return;
        }
        // The whole tree with its column header, as the window shows it.
        const ResultTreeModel& model = window_.Model();
        QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>");
        // Header and cells take their text from the model, so the printout has the same columns,
        // order and formatting as the window. Escaping is needed because file names may contain
        // characters such as "<" and "&", which would otherwise be read as markup.
        for (int c = 0; c < model.columnCount(); ++c)
            html += QStringLiteral("<th>") + model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toHtmlEscaped() +
                    QStringLiteral("</th>");
        html += QStringLiteral("</tr>");
        const ResultTree& tree = window_.Tree();
        // Follows the tree and not the view, so rows in collapsed branches are printed too.
        for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref)) {
            html += QStringLiteral("<tr>");
            for (int c = 0; c < model.columnCount(); ++c)
                html += QStringLiteral("<td>") + model.IndexOf(ref, c).data().toString().toHtmlEscaped() +
                        QStringLiteral("</td>");
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PrintHtmlDialog(&window_.Window(), html);
        QApplication::restoreOverrideCursor();
    } catch (...) {
        WriteStepLog(kUnit, 42, kUnexpectedEnd);
    }
}

// ---- exclude list, exports, job window ---------------------------------------------------------

void ResultCommands::Referenzordner1Click() {
    if (Blocked())
        return;
    host_.OpenReferenceFolders();
}

void ResultCommands::Listeanzeigen1Click() {
    // Opens the job window on its exclude page and leaves the result window visible, whereas
    // JobVerwaltung1Click() hides the result window first.
    if (!Blocked())
        host_.ShowJobWindow(true);
}

void ResultCommands::JobVerwaltung1Click() {
    if (Blocked())
        return;
    window_.Window().hide();
    host_.ShowJobWindow(false);
}

void ResultCommands::AlleFormate1Click() {
    if (Blocked())
        return;
    try {
        host_.OpenExportDialog();
        // Set only when the dialog call has returned normally. If it throws, the flag keeps its
        // value, and compression goes on warning if no earlier call had set it.
        exportOffered_ = true;
    } catch (...) {
        WriteStepLog(kUnit, 43, kUnexpectedEnd);
        Ask(Ids(12), MsgKind::Error, ButtonSet(MsgButton::Ok));
    }
}

// False can mean that the commands were blocked as well as that the host's export returned false;
// the caller cannot tell the two apart.
bool ResultCommands::nachHTML1Click() { return !Blocked() && host_.RunHtmlExport(); }
// Answers 1000 when the commands are blocked and otherwise passes on the host's result unchanged.
int ResultCommands::nachXML1Click() { return Blocked() ? 1000 : host_.RunXmlExport(); }

void ResultCommands::ShowHelpTopic(int topic) { host_.ShowHelpTopic(topic); }

void ResultCommands::Dateienhinzufgen1Click() {
    if (Blocked())
        return;
    const std::string question = Ids(360) + "\r\n" + Ids(361) + "\r\n" + Ids(362);
    if (Ask(question, MsgKind::Warning, MsgButton::Ok | MsgButton::Cancel) != mrOk)
        return;
    ResultTree& tree = window_.Tree();
    try {
        // Declared outside the inner scope, because the list is filled under the update block but
        // handed to the host after the block has been destroyed.
        std::vector<std::string> entries;
        {
            TreeUpdateBlock block(tree);
            std::vector<std::string> paths;
            // The marked paths are gathered completely before the first node is disabled, so the
            // walk and its IsMarked() tests do not run over a tree that is being changed.
            for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref))
                if (tree.IsMarked(ref))
                    paths.push_back(tree.FullPath(ref));
            for (const std::string& path : paths) {
                // The exclude list gets the lower-case form, while the node is looked up by the
                // path as the tree has it: "/Data/A.txt" is listed as "/data/a.txt" but disabled
                // as "/Data/A.txt".
                entries.push_back(LowerCaseText(path));
                window_.DisableFileNode(path);
            }
            // Every file that was marked has just been disabled, so the label is set to the fixed
            // zero text instead of being summed up again.
            window_.FreeSizeLabel()->setText(Q(Ids(463)));
        }
        host_.AddExcludes(entries, true);
    } catch (...) {
        WriteStepLog(kUnit, 33, kUnexpectedEnd);
        Ask(Ids(89), MsgKind::Error, ButtonSet(MsgButton::Ok));
    }
}

// Both callers pass the lower-case folder, so the user confirms the very text that goes into the
// exclude list.
std::string ResultCommands::FolderQuestion(const std::string& folder) const {
    return Ids(402) + "\r\n\r\n" + Ids(403) + folder + "\r\n\r\n" + Ids(404) + "\r\n" + Ids(405);
}

void ResultCommands::Verzeichnishinzufgen1Click() {
    if (Blocked())
        return;
    try {
        std::vector<std::string> entries;
        const std::string folder = window_.Selection().FocusedFolder();
        // Without a focused folder there is no question and no node changes; the host is then
        // called with an empty list.
        if (!folder.empty()) {
            const std::string lower = LowerCaseText(folder);
            if (Ask(FolderQuestion(lower), MsgKind::Warning, MsgButton::Ok | MsgButton::Cancel) != mrOk)
                return;
            entries.push_back(lower);
            // Takes the folder in its original spelling to find the nodes, while the entry stored
            // above is in lower case. This comes after the confirmation, so cancelling leaves tree
            // and list untouched.
            window_.DisableFolderNodes(folder);
        }
        host_.AddExcludes(entries, true);
    } catch (...) {
        WriteStepLog(kUnit, 44, kUnexpectedEnd);
    }
}

void ResultCommands::SelektiertesWurzelverzeichnisRoothinzufgen1Click() {
    if (Blocked())
        return;
    try {
        const std::string folder = window_.Selection().FocusedFolder();
        if (folder.empty())
            return;
        // The root of a folder here is the mount point of its file system.
        const std::vector<std::string> mounts = host_.MountPoints();
        // With the mounts "/", "/home/" and "/home/usb/", the folder "/home/docs/" gives the root
        // "/home/". The list is fetched once and used again for every node below, so all of them
        // are judged by the same mounts.
        const std::string root = MountPointOf(folder, mounts);
        if (root.empty())
            return;
        if (Ask(FolderQuestion(LowerCaseText(root)), MsgKind::Warning, MsgButton::Ok | MsgButton::Cancel) != mrOk)
            return;
        // Every file on that file system, not those of file systems mounted below it.
        ResultTree& tree = window_.Tree();
        {
            TreeUpdateBlock block(tree);
            std::vector<std::string> paths;
            // Takes every candidate, marked or not, unlike Dateienhinzufgen1Click(). Comparing
            // mount points instead of path beginnings keeps other file systems out: with the root
            // "/home/", a file in "/home/usb/x/" belongs to "/home/usb/" and stays enabled. With
            // the root "/", a prefix test would have taken in every path.
            for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref))
                if (tree.IsCandidate(ref) && MountPointOf(tree.FolderPath(ref), mounts) == root)
                    paths.push_back(tree.FullPath(ref));
            // A second pass, again so that no node is disabled while the tree is still being
            // walked.
            for (const std::string& path : paths)
                window_.DisableFileNode(path);
        }
        // A single entry stands for the whole file system, not one for each disabled file. Unlike
        // the other two exclude commands this one passes false, so the job is changed without
        // being saved by this call.
        host_.AddExcludes({LowerCaseText(root)}, false);
    } catch (...) {
        WriteStepLog(kUnit, 67, kUnexpectedEnd);
    }
}

}  // namespace tf
