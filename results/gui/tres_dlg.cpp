/*
 * Shows the groups and files of a search in a tree view, lets the user mark files, sums up what is
 * marked, and saves, loads or deletes a stored result. tree_ holds the data, model_ presents it
 * and vst1_ draws it. Changes of marks made here go into tree_ and then through UpdateSelection,
 * which may ask about important files before it counts and rewrites the labels. Question boxes,
 * saving and loading let events run in the middle of the work, so warnRunning_, ioBusy_ and
 * activationFromOwnBox_ keep that work from nesting or asking twice.
 */
#include "results/gui/tres_dlg.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/search/grouping.h"
#include "results/export/export_names.h"
#include "results/export/export_snapshot.h"
#include "platform/associated_program.h"
#include "results/gui/path_label.h"
#include "results/gui/result_tree_model.h"
#include "results/gui/selection_commands.h"
#include "results/saved_result.h"
#include "results/tree_cells.h"
#include "services/file_owner.h"
#include "services/format_settings.h"
#include "services/gui/window_placement.h"
#include "services/gui/window_translator.h"
#include "services/inis.h"
#include "services/language.h"
#include "services/qkutils.h"
#include "services/steplog.h"

namespace tf {

namespace {

constexpr const char* kUnit = "resdlg";
constexpr const char* kUnexpectedEnd = "Error: Unexpected End";
constexpr int kClientWidth = 735;
constexpr int kClientHeight = 527;
constexpr int kTreeLeft = 10;
constexpr int kTreeTop = 26;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The Caption and Hint keys are the object names set in the constructor and BuildControls, so both
// sides must be renamed together. Ids() fetches the numbered texts and Text() those with a word as
// key.
WindowTexts ResultWindowTexts() {
    WindowTexts t;
    t.Caption("Tres_dlg", "Suchergebnis", "Search results")
        .Caption("Datei1", "Datei", "File")
        .Caption("Ergebnisladen1", "Ergebnis laden", "Load result...")
        .Caption("Ergebnissichern1", "Ergebnis speichern", "Save result...")
        .Caption("mn_deltreedata", "Abgespeichertes Ergebnis löschen", "Delete saved result")
        .Caption("detailinfo", "Details: ", "Details: ")
        .Caption("Label1", "Verknüpfte Anwendung:", "Application associated with file:")
        .Caption("Label2", "Besitzer:", "Owner:")
        .Caption("Label3", "Selektierte Dateien:", "Files selected:")
        .Caption("Label4", "Frei werdender Speicherplatz:", "Amount of disk storage to be released:")
        .Caption("lbl_sysfolder", "Systemordnerschutz aktiviert", "System folder protection activated")
        .Hint("lbl_sysfolder",
              "Der Windows-Ordner sowie die Papierkorb-Ordner werden nicht durchsucht und angezeigt! Einstellbar in "
              "den Optionen.",
              "")
        .Caption("lbl_save", "Daten werden gespeichert...", "Saving data...")
        .Caption("lbl_load", "Daten werden geladen...", "Loading data...")
        .Ids(4, " Dateien", " files")
        .Ids(13, "Fehler: Resize des Ergebnisfensters fehlerhaft!", "Error when resize the result dialog.")
        .Ids(14, "Keine Informationen gefunden!", "No information found!")
        .Ids(44, "Fehler: Beim Markieren einer Zeile trat ein Fehler auf!", "Error when marking a row!")
        .Ids(410, " Bytes", " Bytes")
        .Ids(2200, "Systemordnerschutz aktiviert", "System folder protection activated")
        .Ids(2211, "Fertig. Suchergebnis gesichert.", "Ready. Search results successful saved.")
        .Ids(4949,
             "Es wurde eine Datei selektiert, die anhand Ihrer Dateiendung wichtig für die Lauffähigkeit des Systems "
             "sein kann. Das Löschen der Datei kann zu Problemen mit einem Programm oder dem ganzen System führen. "
             "Wollen Sie diese Datei wirklich selektieren?",
             "A file with an important file extension was selected, which is maybe used by the system or any "
             "installed program. Deleting of this file can cause, that the application or system will no longer "
             "work. Do you really want to select this file?")
        .Ids(4950, "Soll diese Abfrage bei weiteren Dateien angezeigt werden?",
             "Should this messagebox be displayed for further files?")
        .String("SaveLineBreak",
                "Das Ergebnis kann nicht gespeichert werden, weil dieser Ordnerpfad einen Zeilenumbruch enthält:",
                "The result cannot be saved because this folder path holds a line break:")
        .String("SaveFailed",
                "Das Ergebnis konnte nicht gespeichert werden. Das zuvor gespeicherte Ergebnis bleibt erhalten.",
                "The result could not be saved. The result saved before is kept.")
        .String("SaveReplaced",
                "Das Ergebnis wurde während des Speicherns ersetzt und ist nicht gespeichert worden.",
                "The result was replaced while it was being saved and has not been saved.")
        .String("LoadFailed",
                "Das gespeicherte Ergebnis kann nicht geladen werden. Die Ergebnisliste bleibt, wie sie ist.",
                "The saved result cannot be loaded. The result list stays as it is.")
        .String("DeleteFailed", "Das gespeicherte Ergebnis konnte nicht gelöscht werden.",
                "The saved result could not be deleted.");
    return t;
}

// Vertical grid lines and the border of the focused selection, which the view does not draw itself.
class GridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cell is drawn first, or its background would cover the lines.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(13, 13, 181));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        if ((option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus)) {
            painter->setPen(QColor(0, 128, 255));
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        // The painter is shared with the cells drawn after this one, so the changed pen must not
        // leak out.
        painter->restore();
    }
};

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    // The end of the scope sets the flag to false and does not bring back an earlier value.
    // Callers therefore test the flag first; a second scope on the same flag would clear it while
    // the outer one still runs.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    // A copy would clear the flag at its own end, while the original scope is still open.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

}  // namespace

Tres_dlg::Tres_dlg(ResultWindowHost& host, QWidget* parent)
    : QMainWindow(parent), tree_(std::make_unique<ResultTree>()), host_(host) {
    setObjectName(QStringLiteral("Tres_dlg"));
    // The model keeps reading this one ResultTree, so building and loading a result refill the
    // object and do not exchange it.
    model_ = new ResultTreeModel(*tree_, this);
    BuildControls();
    // Needs pop1_, which BuildControls has just created.
    selection_ = new SelectionCommands(*this, pop1_, host_);
    commands_ = new ResultCommands(*this, host_);
    lang_ = new WindowTranslator(this, ResultWindowTexts());
    // Connected before the first Apply(), so that the column captions follow the language from the
    // start.
    connect(lang_, &WindowTranslator::languageApplied, this, [this](int) { ApplyColumnCaptions(); });
    lang_->Apply();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Tres_dlg::FocusWindowChanged);
    FormResize();
}

Tres_dlg::~Tres_dlg() {
    // The view and the model go before the store they read, which is a member and goes first.
    delete vst1_;
    // eventFilter tests this pointer, so a late resize of client_ cannot reach the deleted view.
    vst1_ = nullptr;
    delete model_;
    model_ = nullptr;
}

void Tres_dlg::SetMessageService(MessageService* service) { lang_->SetMessageService(service); }

void Tres_dlg::ApplyColumnCaptions() {
    // The caption of the date column depends on DateIsAccess, so this has to run again whenever
    // the tree gets new facts, as after building or loading a result.
    for (const ExportColumn& column : DefaultExportColumns(ActiveLanguage(), tree_->Facts().DateIsAccess))
        model_->SetCaption(column.Index, Q(column.Caption));
    // The captions and the dates of the other language may need other widths.
    if (client_)
        FormResize();
}

void Tres_dlg::BuildControls() {
    QFont windowFont = font();
    // The layout below is given in pixels, so the font is too; a size in points would change with
    // the screen's resolution and outgrow the labels.
    windowFont.setPixelSize(11);
    setFont(windowFont);

    QMenu* fileMenu = fileMenu_ = menuBar()->addMenu(QStringLiteral("Datei"));
    fileMenu->setObjectName(QStringLiteral("Datei1"));
    Ergebnisladen1_ = fileMenu->addAction(QStringLiteral("Ergebnis laden"));
    Ergebnisladen1_->setObjectName(QStringLiteral("Ergebnisladen1"));
    Ergebnisladen1_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Loading stays off until EnableLoadResult(true) is called or Ergebnissichern1Click finds a
    // saved tree in the folder.
    Ergebnisladen1_->setEnabled(false);
    Ergebnissichern1_ = fileMenu->addAction(QStringLiteral("Ergebnis speichern"));
    Ergebnissichern1_->setObjectName(QStringLiteral("Ergebnissichern1"));
    Ergebnissichern1_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mn_deltreedata_ = fileMenu->addAction(QStringLiteral("Abgespeichertes Ergebnis löschen"));
    mn_deltreedata_->setObjectName(QStringLiteral("mn_deltreedata"));
    connect(Ergebnisladen1_, &QAction::triggered, this, &Tres_dlg::Ergebnisladen1Click);
    connect(Ergebnissichern1_, &QAction::triggered, this, &Tres_dlg::Ergebnissichern1Click);
    connect(mn_deltreedata_, &QAction::triggered, this, &Tres_dlg::mn_deltreedataClick);

    client_ = new QWidget(this);
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);
    // The window takes the size of its contents, the fixed client area and the menu bar, and the
    // user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    lbl_counter_ = MakeLabel(client_, "lbl_counter", QRect(kTreeLeft, 6, kClientWidth - 2 * kTreeLeft, 16));

    vst1_ = new QTreeView(client_);
    vst1_->setObjectName(QStringLiteral("vst1"));
    vst1_->move(kTreeLeft, kTreeTop);
    vst1_->setModel(model_);
    // Spares the view from measuring each row of a long result; it holds only as long as all rows
    // have the same height.
    vst1_->setUniformRowHeights(true);
    vst1_->setRootIsDecorated(true);
    vst1_->setItemsExpandable(true);
    vst1_->setExpandsOnDoubleClick(true);
    vst1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selected row is just the current one. Which files count in the summary is decided by the
    // check states in tree_.
    vst1_->setSelectionMode(QAbstractItemView::SingleSelection);
    vst1_->setAllColumnsShowFocus(true);
    vst1_->setDragDropMode(QAbstractItemView::NoDragDrop);
    vst1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vst1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Makes the view emit customContextMenuRequested, on which vst1GetPopupMenu depends.
    vst1_->setContextMenuPolicy(Qt::CustomContextMenu);
    vst1_->setItemDelegate(new GridDelegate(vst1_));
    QFont treeFont = vst1_->font();
    treeFont.setPixelSize(12);
    vst1_->setFont(treeFont);
    model_->SetBaseFont(treeFont);
    QPalette palette = vst1_->palette();
    palette.setColor(QPalette::Base, QColor(227, 230, 232));
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    palette.setColor(QPalette::Highlight, QColor(182, 209, 233));
    palette.setColor(QPalette::HighlightedText, QColor(0, 0, 128));
    vst1_->setPalette(palette);
    QHeaderView* header = vst1_->header();
    header->setSectionsMovable(false);
    // FormResize works out the widths itself; a stretched last section would override its result
    // for that column.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: rgb(182, 209, 233); font-weight: bold; border: 0px; "
        "border-right: 1px solid rgb(13, 13, 181); padding-left: 3px; }"));
    // These captions are placeholders until ApplyColumnCaptions sets those of the active language.
    model_->SetCaption(ColName, QStringLiteral("Checksumme / Dateiname"));
    model_->SetCaption(ColSize, QStringLiteral("Größe (Bytes)"));
    model_->SetCaption(ColPath, QStringLiteral("Pfad"));
    model_->SetCaption(ColDate, QStringLiteral("Letzter Zugriff"));
    // ColName is the one column that FormResize does not set, so this width or the one the user
    // drags it to stays. The other three are computed anew there.
    header->resizeSection(ColName, 200);
    header->resizeSection(ColSize, 95);
    header->resizeSection(ColPath, 318);
    header->resizeSection(ColDate, 95);
    model_->SetFolderMarks(FolderMarks::ForThisSystem());
    model_->SetSystemImage(style()->standardIcon(QStyle::SP_MessageBoxWarning));

    // The index of the signal is dropped; vst1Click and vst1DblClick read the view's current index
    // instead.
    connect(vst1_, &QTreeView::clicked, this, [this] { vst1Click(); });
    connect(vst1_, &QTreeView::doubleClicked, this, [this] { vst1DblClick(); });
    connect(vst1_, &QWidget::customContextMenuRequested, this, &Tres_dlg::vst1GetPopupMenu);
    connect(model_, &ResultTreeModel::checkedByUser, this, [this] { vst1Checked(); });
    // A reset makes the view forget which groups are open, so they are opened again from the
    // NodeExpanded bits that the next two connections keep up to date.
    connect(model_, &QAbstractItemModel::modelReset, this, &Tres_dlg::ApplyExpansion);
    connect(vst1_, &QTreeView::expanded, this,
            [this](const QModelIndex& i) { tree_->SetStateBit(model_->RefOf(i), NodeExpanded, true); });
    connect(vst1_, &QTreeView::collapsed, this,
            [this](const QModelIndex& i) { tree_->SetStateBit(model_->RefOf(i), NodeExpanded, false); });
    // The menu is still empty here and is handed to SelectionCommands in the constructor.
    pop1_ = new QMenu(vst1_);
    pop1_->setObjectName(QStringLiteral("pop1"));

    lbl_sysfolder_ = MakeLabel(client_, "lbl_sysfolder", QRect(0, 0, 10, 14));
    lbl_sysfolder_->setText(QStringLiteral("Systemordnerschutz aktiviert"));
    lbl_sysfolder_->setStyleSheet(QStringLiteral("QLabel { background-color: red; font-weight: bold; padding: 0 3px; }"));
    lbl_sysfolder_->hide();

    detailinfo_ = new QGroupBox(QStringLiteral("Details: "), client_);
    detailinfo_->setObjectName(QStringLiteral("detailinfo"));
    // The top of 0 is provisional: FormResize puts the box below the tree.
    detailinfo_->setGeometry(kTreeLeft, 0, kClientWidth - 2 * kTreeLeft, 100);
    constexpr int kValueLeft = 230;
    const int valueWidth = detailinfo_->width() - kValueLeft - 10;
    // No member keeps Label1 to Label4, so their object names are the only link to their captions
    // in ResultWindowTexts.
    MakeLabel(detailinfo_, "Label1", QRect(10, 20, kValueLeft - 15, 16));
    MakeLabel(detailinfo_, "Label2", QRect(10, 38, kValueLeft - 15, 16));
    MakeLabel(detailinfo_, "Label3", QRect(10, 56, kValueLeft - 15, 16));
    MakeLabel(detailinfo_, "Label4", QRect(10, 74, kValueLeft - 15, 16));
    Lbl_progr_ = new PathLabel(detailinfo_);
    Lbl_progr_->setObjectName(QStringLiteral("Lbl_progr"));
    Lbl_progr_->setGeometry(kValueLeft, 20, valueWidth, 16);
    lbl_owner_ = MakeLabel(detailinfo_, "lbl_owner", QRect(kValueLeft, 38, valueWidth, 16));
    // Built at x 0; FormResize moves this label and freesize_ under Lbl_progr_, so that the values
    // stand in one column.
    lbl_filecount_ = MakeLabel(detailinfo_, "lbl_filecount", QRect(0, 56, valueWidth, 16));
    freesize_ = MakeLabel(detailinfo_, "freesize", QRect(0, 74, valueWidth, 16));

    // Filled by the tree search; placed over the details box.
    searchpanel_ = new QWidget(client_);
    searchpanel_->setObjectName(QStringLiteral("searchpanel"));
    searchpanel_->setGeometry(detailinfo_->geometry());
    searchpanel_->hide();

    datapanel_ = new QFrame(client_);
    datapanel_->setObjectName(QStringLiteral("datapanel"));
    datapanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    datapanel_->setAutoFillBackground(true);
    // Centred in the client area: (735 - 300) / 2 gives 217 and (527 - 70) / 2 gives 228.
    datapanel_->setGeometry((kClientWidth - 300) / 2, (kClientHeight - 70) / 2, 300, 70);
    lbl_save_ = MakeLabel(datapanel_, "lbl_save", QRect(10, 10, 280, 16));
    // Lies on the same spot as lbl_save_; ShowDataPanel makes just one of the two visible.
    lbl_load_ = MakeLabel(datapanel_, "lbl_load", QRect(10, 10, 280, 16));
    loadgauge_ = new QProgressBar(datapanel_);
    loadgauge_->setObjectName(QStringLiteral("loadgauge"));
    loadgauge_->setGeometry(10, 36, 280, 20);
    loadgauge_->setRange(0, 100);
    datapanel_->hide();

    // Installed last, since FormResize touches the tree, the labels and both panels, and these
    // must exist before a resize can lead there.
    client_->installEventFilter(this);
}

std::string Tres_dlg::Ids(int number) const { return lang_->Ids(number); }
std::string Tres_dlg::Text(const std::string& key) const { return lang_->GetText(key); }

int Tres_dlg::Ask(const std::string& text, MsgKind kind, MsgButtons buttons, std::optional<MsgButton> defaultButton) {
    return lang_->MessageDlg(text, kind, buttons, defaultButton);
}

void Tres_dlg::ShowError(const std::string& text) { Ask(text, MsgKind::Error, ButtonSet(MsgButton::Ok)); }

// ---- filling ---------------------------------------------------------------------------------

NodeRef Tres_dlg::AddGroupNode(NodeRef parent, const Datei& data) {
    // A failure never leaves this method as an exception: the caller gets an invalid reference and
    // has to test Valid() before using it as a parent. Step 22 in the log stands for a group, step
    // 21 for a file.
    try {
        const NodeRef node = tree_->AddGroupNode(parent, data);
        if (!node.Valid())
            WriteStepLog(kUnit, 22, kUnexpectedEnd);
        return node;
    } catch (...) {
        WriteStepLog(kUnit, 22, kUnexpectedEnd);
        return kNoNode;
    }
}

NodeRef Tres_dlg::AddFileNode(NodeRef parent, const Datei& data) {
    try {
        const NodeRef node = tree_->AddFileNode(parent, data);
        if (!node.Valid())
            WriteStepLog(kUnit, 21, kUnexpectedEnd);
        return node;
    } catch (...) {
        WriteStepLog(kUnit, 21, kUnexpectedEnd);
        return kNoNode;
    }
}

void Tres_dlg::BuildResultTree(const SearchResult& result) {
    FillFromSearchResult(*tree_, result);
    SetCounterText(Q(result.CounterText));
    // Follows the fill, because the date caption is chosen from the facts held by tree_.
    ApplyColumnCaptions();
    // The summary of the result before is no longer true.
    ShowSelectionSummary();
    vst1_->update();
}

QString Tres_dlg::CounterText() const { return lbl_counter_->text(); }
void Tres_dlg::SetCounterText(const QString& text) { lbl_counter_->setText(text); }

void Tres_dlg::ApplyExpansion() {
    bool all = false;
    for (const auto& g : tree_->Groups()) {
        if (g.Children.empty())
            continue;
        // The flag ends as true only if every group that has children is open; groups without
        // children do not count. With the states open, open, closed the loop stops at the third
        // group, and the first two are opened one by one below. If no group has children the flag
        // stays false.
        all = g.Node.Expanded();
        if (!all)
            break;
    }
    if (all) {
        // One call for the whole tree in place of one for each group.
        vst1_->expandAll();
        return;
    }
    // The child index -1 refers to the group's own row.
    for (int32_t g = 0; g < tree_->GroupCount(); ++g)
        if (tree_->Groups()[static_cast<size_t>(g)].Node.Expanded())
            vst1_->expand(model_->IndexOf(NodeRef{g, -1}));
}

// ---- disabling -------------------------------------------------------------------------------

void Tres_dlg::DisableFileNode(const std::string& path) {
    // A failure is only logged and the caller is not told, so a file operation that has already
    // been done is not interrupted by its display.
    try {
        tree_->DisableFileNode(path);
    } catch (...) {
        WriteStepLog(kUnit, 16, kUnexpectedEnd);
    }
}

void Tres_dlg::DisableFolderNodes(const std::string& folder) {
    try {
        tree_->DisableFolderNodes(folder);
    } catch (...) {
        WriteStepLog(kUnit, 15, kUnexpectedEnd);
    }
}

// ---- counting and the summary ----------------------------------------------------------------

int32_t Tres_dlg::CountCheckedFiles() {
    try {
        checkedFileCount_ = tree_->CountCheckedFiles();
    } catch (...) {
        WriteStepLog(kUnit, 26, kUnexpectedEnd);
        // After an error the summary shows 0 rather than the count from an earlier state.
        checkedFileCount_ = 0;
    }
    return checkedFileCount_;
}

int64_t Tres_dlg::CountSizes() {
    WriteStepLog(kUnit, 12, "CountSizes");
    try {
        // An error gives 0, the same value as a tree with nothing to release; only step 13 in the
        // log tells them apart.
        return tree_->CountSizes();
    } catch (...) {
        WriteStepLog(kUnit, 13, kUnexpectedEnd);
        return 0;
    }
}

bool Tres_dlg::WarnImportantExtensions() {
    // A box of the walk lets events run; nothing they start may open a second walk.
    if (warnRunning_)
        return false;
    bool on = host_.WarnImportantOn();
    if (!on)
        return false;
    // Set before the first question can appear and cleared even if the walk throws.
    FlagScope running(warnRunning_);
    // The boxes of the walk; closing one activates this window again, which must not ask again.
    struct Questions final : ImportantExtensionQuestions {
        explicit Questions(Tres_dlg& dlg) : dlg(dlg) {}
        Tres_dlg& dlg;
        bool KeepMarked(const std::string& path) override {
            const int answer =
                dlg.Ask(dlg.Ids(4949) + "\r\n\r\n" + path, MsgKind::Warning, MsgButton::Yes | MsgButton::No);
            // Set once the box is closed. FormActivate reads it, skips its own questions for that
            // activation and clears it.
            dlg.activationFromOwnBox_ = true;
            // Only No takes the mark away; every other answer leaves the file marked.
            return answer != mrNo;
        }
        bool AskAgain() override {
            const int answer = dlg.Ask(dlg.Ids(4950), MsgKind::Confirmation, MsgButton::Yes | MsgButton::No);
            dlg.activationFromOwnBox_ = true;
            if (answer != mrNo)
                return true;
            // The refusal also goes to the host, so that WarnImportantOn() can answer no to later
            // walks, while the returned false ends the questions of this one.
            dlg.host_.TurnImportantWarningOff();
            return false;
        }
    } questions(*this);
    // tf:: is needed to reach the free function, as the bare name means this member.
    return tf::WarnImportantExtensions(*tree_, on, questions);
}

void Tres_dlg::UpdateSelectionInfo(int32_t stepNo) { UpdateSelection(stepNo, true); }

void Tres_dlg::ShowSelectionSummary() {
    // Counts without questions and without a log entry. Unlike CountSizes(), the direct call on
    // tree_ lets an exception through to the caller.
    CountCheckedFiles();
    ShowSummaryLabels(tree_->CountSizes());
}

void Tres_dlg::ShowSummaryLabels(int64_t size) {
    freesize_->setText(Q(FormatThousandsShown(size) + Ids(410)));
    // Drawn at once, because the caller may go on working before the event loop gets to paint.
    freesize_->repaint();
    lbl_filecount_->setText(Q(FormatThousandsShown(checkedFileCount_) + Ids(4)));
    lbl_filecount_->repaint();
}

// The questions come first because a No takes a mark away, and counting before them would show
// files that are no longer marked. CountCheckedFiles must run before ShowSummaryLabels, which
// reads checkedFileCount_. stepNo goes into the log only and tells which action led here.
void Tres_dlg::UpdateSelection(int32_t stepNo, bool warn) {
    try {
        if (warn)
            WarnImportantExtensions();
        CountCheckedFiles();
        ShowSummaryLabels(CountSizes());
        WriteStepLog(kUnit, stepNo,
                     "Selected files: " + lbl_filecount_->text().toStdString() + " - " + freesize_->text().toStdString());
    } catch (...) {
        WriteStepLog(kUnit, 56, kUnexpectedEnd);
    }
}

// ---- saved result ----------------------------------------------------------------------------

void Tres_dlg::ShowDataPanel(QLabel* label) {
    lbl_save_->setVisible(label == lbl_save_);
    lbl_load_->setVisible(label == lbl_load_);
    loadgauge_->setValue(0);
    // Painted directly, since the work starts right after this call and the event loop may not run
    // for a while.
    loadgauge_->repaint();
    datapanel_->show();
    datapanel_->raise();
    datapanel_->repaint();
}

void Tres_dlg::HideDataPanel() {
    datapanel_->hide();
    lbl_save_->hide();
    lbl_load_->hide();
}

void Tres_dlg::SyncViewStates() {
    // The view alone knows the selection, whereas open groups are written to tree_ as they change.
    // So all old marks are cleared first and then the selected rows are set; without the first
    // pass, rows selected at an earlier save would stay marked.
    for (NodeRef ref = tree_->First(); ref.Valid(); ref = tree_->Next(ref))
        tree_->SetStateBit(ref, NodeSelected, false);
    for (const QModelIndex& index : vst1_->selectionModel()->selectedRows())
        tree_->SetStateBit(model_->RefOf(index), NodeSelected, true);
}

void Tres_dlg::Ergebnissichern1Click() {
    // The progress callback lets events run, so the same menu item or the load command can arrive
    // while a save is under way. ioBusy_ turns them away, and FlagScope clears it on every way
    // out.
    if (ioBusy_ || host_.CommandsBlocked())
        return;
    FlagScope busy(ioBusy_);
    try {
        // Must come before SaveResult, so that the selection in tree_ matches the view.
        SyncViewStates();
        // At least 1, so that an empty tree does not lead to a division by zero in the callback.
        const int64_t total = std::max<int64_t>(tree_->NodeCount(), 1);
        nodeIoCounter_ = 0;
        ShowDataPanel(lbl_save_);
        const auto progress = [this, total](int32_t count) {
            nodeIoCounter_ = count;
            // With 400 nodes in total and 100 done this is 100 / 400 * 100, so the bar stands at
            // 25.
            loadgauge_->setValue(static_cast<int>(std::lround(100.0 / static_cast<double>(total) * count)));
            // Keeps the window alive during the save. The tree can also be replaced in these
            // events, a case that comes back as SaveFailure::TreeChanged.
            QCoreApplication::processEvents();
            return true;
        };
        SaveOutcome outcome;
        const std::string folder = host_.ExportFolder();
        // Without an export folder nothing is tried; the file name stands in as the detail of the
        // error message.
        if (folder.empty())
            outcome = {SaveFailure::CannotWrite, kTreeDataFile};
        else
            outcome = SaveResult(*tree_, folder, CounterText().toStdString(), progress);
        // Asked whatever the outcome was: after a failed save an older result may still be there,
        // and it can be loaded.
        if (!folder.empty() && SavedTreeExists(folder))
            Ergebnisladen1_->setEnabled(true);
        // The panel goes before a message box opens, or it would still announce a running save
        // behind it.
        HideDataPanel();
        switch (outcome.Failure) {
        case SaveFailure::None:
            Ask(Ids(2211), MsgKind::Information, ButtonSet(MsgButton::Ok));
            break;
        case SaveFailure::LineBreakInFolder:
            ShowError(Text("SaveLineBreak") + "\r\n\r\n" + outcome.Detail);
            break;
        case SaveFailure::TreeChanged:
            ShowError(Text("SaveReplaced"));
            break;
        case SaveFailure::CannotWrite:
            ShowError(Text("SaveFailed") + "\r\n\r\n" + outcome.Detail);
            break;
        }
    } catch (...) {
        HideDataPanel();
        ShowError(Text("SaveFailed"));
    }
}

void Tres_dlg::Ergebnisladen1Click() {
    if (ioBusy_ || host_.CommandsBlocked())
        return;
    FlagScope busy(ioBusy_);
    try {
        host_.ShowHelpTopic(10054);
        savedTotalCount_ = SavedTotalCount();
        nodeIoCounter_ = 0;
        ShowDataPanel(lbl_load_);
        const auto progress = [this](int32_t count) {
            nodeIoCounter_ = count;
            // Without a stored total the bar stays at 0 and no events are run. The test also keeps
            // the division below from a zero.
            if (savedTotalCount_ > 0) {
                loadgauge_->setValue(static_cast<int>(std::lround(100.0 / savedTotalCount_ * count)));
                QCoreApplication::processEvents();
            }
            return true;
        };
        // Set beforehand, so that the message names the file even if there is no folder and
        // LoadResult is not called.
        std::string error = kTreeDataFile;
        std::optional<LoadedResult> loaded;
        const std::string folder = host_.ExportFolder();
        if (!folder.empty())
            loaded = LoadResult(folder, error, progress);
        // Up to here tree_ has not been touched, so a failed load leaves the shown result as it
        // is.
        if (!loaded) {
            HideDataPanel();
            ShowError(Text("LoadFailed") + "\r\n\r\n" + error);
            return;
        }
        tree_->Replace(std::move(loaded->Groups), std::move(loaded->Folders));
        // Has to come before ApplyColumnCaptions, which reads DateIsAccess from these facts.
        tree_->SetFacts(host_.LoadedResultFacts());
        SetCounterText(Q(loaded->CounterText));
        ApplyColumnCaptions();
        UpdateSelectionInfo(28828);
        HideDataPanel();
    } catch (...) {
        HideDataPanel();
        ShowError(Text("LoadFailed"));
    }
}

void Tres_dlg::mn_deltreedataClick() {
    if (ioBusy_ || host_.CommandsBlocked())
        return;
    const std::string folder = host_.ExportFolder();
    // With no folder or no saved result there is nothing to delete, and the command ends without a
    // question.
    if (folder.empty() || !SavedTreeExists(folder))
        return;
    // No is the default button, so a hasty Enter deletes nothing.
    const int answer = Ask(LangText("ID5037") + "\r\n" + LangText("ID5038"), MsgKind::Confirmation,
                           MsgButton::Yes | MsgButton::No, MsgButton::No);
    if (answer != mrYes)
        return;
    if (!DeleteSavedTree(folder)) {
        // Returns with the load commands unchanged, since the saved result may still be there.
        ShowError(Text("DeleteFailed"));
        return;
    }
    // Loading is offered in two places, by the host and by this window's menu, and both have to be
    // switched off.
    host_.SetLoadResultVisible(false);
    Ergebnisladen1_->setEnabled(false);
}

void Tres_dlg::EnableLoadResult(bool enabled) { Ergebnisladen1_->setEnabled(enabled); }

// ---- events ----------------------------------------------------------------------------------

void Tres_dlg::vst1Click() {
    try {
        const NodeRef ref = model_->RefOf(vst1_->currentIndex());
        // For a row that is no candidate the details of the row clicked before stay on show.
        if (!tree_->IsCandidate(ref))
            return;
        // The text for nothing found is set first, so it is what remains if the path is empty or
        // no program is known for the file.
        Lbl_progr_->setText(Q(Ids(14)));
        const std::string path = tree_->FullPath(ref);
        if (path.empty())
            return;
        const QString program = Q(host_.AssociatedProgram(path)).trimmed();
        if (!program.isEmpty())
            Lbl_progr_->setText(program);
        lbl_owner_->setText(Q(host_.FileOwner(path)));
    } catch (...) {
        WriteStepLog(kUnit, 31, kUnexpectedEnd);
        ShowError(Ids(44));
    }
}

void Tres_dlg::vst1DblClick() {
    const NodeRef ref = model_->RefOf(vst1_->currentIndex());
    if (!ref.Valid())
        return;
    // The mark is changed in tree_ itself and not by way of the check box, so the summary is asked
    // for here. On a group the same double click also opens or closes it.
    tree_->ToggleCheckState(ref);
    try {
        UpdateSelectionInfo(12019);
    } catch (...) {
        WriteStepLog(kUnit, 30, kUnexpectedEnd);
    }
}

void Tres_dlg::vst1Checked() {
    try {
        // The model has already stored the new check state when it emits its signal; just the
        // questions and the summary are left to do.
        UpdateSelectionInfo(12077);
    } catch (...) {
        WriteStepLog(kUnit, 32, kUnexpectedEnd);
    }
}

void Tres_dlg::vst1GetPopupMenu(const QPoint& pos) {
    try {
        const QModelIndex index = vst1_->indexAt(pos);
        // A right click does not have to move the current row by itself, so it is moved here and
        // the commands of the menu meet the row under the pointer. A click on the empty area keeps
        // the current row.
        if (index.isValid())
            vst1_->setCurrentIndex(index);
        if (!pop1_->isEmpty())
            pop1_->popup(vst1_->viewport()->mapToGlobal(pos));
    } catch (...) {
        WriteStepLog(kUnit, 11113, "GetPopup in Tree failed");
    }
}

void Tres_dlg::FormResize() {
    WriteStepLog(kUnit, 70100, "OnResize of result window called");
    // Keeps half-finished layouts off the screen. Both ways out must switch updates on again, or
    // the tree would stay frozen.
    vst1_->setUpdatesEnabled(false);
    try {
        const QSize client = client_->size();
        // A client area of 735 by 527 with the tree at y 26 gives a tree of 715 by 371. It ends at
        // 397, the details box starts 20 lower at 417 and, being 100 high, ends at 517, which
        // leaves 10 below it.
        vst1_->resize(client.width() - 20, client.height() - vst1_->y() - 130);
        WriteStepLog(kUnit, 70101, "Tree of result window resized");
        const QFontMetrics metrics(font());
        QHeaderView* header = vst1_->header();
        header->resizeSection(ColSize, metrics.horizontalAdvance(model_->Caption(ColSize)) + 30);
        // The column fits the wider of its caption and a sample date in the current format, so
        // either may grow with the language without being cut off.
        header->resizeSection(ColDate, std::max(metrics.horizontalAdvance(model_->Caption(ColDate)),
                                                metrics.horizontalAdvance(Q(DateCellText(38344 + 17.2 / 24, CurrentFormat())))) +
                                           30);
        // The path gets what the others leave, so their widths must be set first. With a tree 715
        // wide, a name column of 200 and 95 each for size and date, 715 - 200 - 95 - 95 - 25 gives
        // 300.
        header->resizeSection(ColPath, vst1_->width() - header->sectionSize(ColName) - header->sectionSize(ColSize) -
                                           header->sectionSize(ColDate) - 25);
        WriteStepLog(kUnit, 70102, "Columns of tree resized");
        const QRect tree = vst1_->geometry();
        // The label is placed by its right edge, so its width has to fit the current text before
        // move() uses it.
        lbl_sysfolder_->adjustSize();
        lbl_sysfolder_->move(tree.left() + tree.width() - lbl_sysfolder_->width(), tree.top() + tree.height() + 2);
        WriteStepLog(kUnit, 70102, "Status label resized");
        detailinfo_->setGeometry(detailinfo_->x(), tree.top() + tree.height() + 20, tree.width(), detailinfo_->height());
        WriteStepLog(kUnit, 70104, "Detail info resized");
        // Covers the details box but keeps its own height, which may differ from that of the box.
        searchpanel_->setGeometry(detailinfo_->x(), detailinfo_->y(), detailinfo_->width(), searchpanel_->height());
        WriteStepLog(kUnit, 70104, "Detail info resized");
        freesize_->move(Lbl_progr_->x(), freesize_->y());
        lbl_filecount_->move(Lbl_progr_->x(), lbl_filecount_->y());
        vst1_->setUpdatesEnabled(true);
        WriteStepLog(kUnit, 70103, "OnResize of result window passed");
    } catch (...) {
        // Comes before the error box, so that the tree can be drawn while the box is open.
        vst1_->setUpdatesEnabled(true);
        WriteStepLog(kUnit, 14, kUnexpectedEnd);
        ShowError(Ids(13));
    }
}

void Tres_dlg::FormActivate() {
    try {
        WriteStepLog(kUnit, 72103, "Activate of result window called");
        const QString counter = lbl_counter_->text();
        WriteStepLog(kUnit, 72104, "Windows directory determined");
        // Follows the facts of the result on show, which can change between two activations when
        // another result is built or loaded.
        lbl_sysfolder_->setVisible(tree_->Facts().FolderProtection);
        lbl_sysfolder_->setText(Q(Ids(2200)));
        selection_->ClearLastBrowsedFolder();
        WriteStepLog(kUnit, 72106, "Security label checked");
        WriteStepLog(kUnit, 72108, "Reset counter of result window");
        lbl_counter_->setText(counter);
        // Closing one of this window's own warning boxes activates it again; that must not ask again.
        const bool warn = !activationFromOwnBox_;
        // One closed box excuses one activation: the flag is used up here and the next activation
        // asks again. It is cleared before UpdateSelection, because a box opened in there sets it
        // anew. The counting takes place in either case.
        activationFromOwnBox_ = false;
        UpdateSelection(27722, warn);
    } catch (...) {
        WriteStepLog(kUnit, 72102, "Error in procedure Activate of result window");
    }
}

void Tres_dlg::FocusWindowChanged(QWindow* window) {
    // A null window means that no window of the program has the focus, which says nothing yet
    // about where it goes next; the flag is kept.
    if (!window || window == windowHandle())
        return;
    // A message box taking the focus may be one of the walk's own questions, so it must not cancel
    // the flag that protects the activation following it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window && qobject_cast<QMessageBox*>(top))
            return;
    // Another window took over: the next activation is the user's own.
    activationFromOwnBox_ = false;
}

void Tres_dlg::FormShow() {
    WriteStepLog(kUnit, 60200, "Formshow of result window");
    // The screen saver is back as it was before the search: the search's closing actions saw to it.
    WriteStepLog(kUnit, 60201, "Screensaver check passed");
    // Every showing puts the window in the middle of its screen, whoever placed it before.
    winId();
    // The frame is measured with its title bar and borders; the present centre of the window
    // decides which screen it is placed on.
    move(CentredOnScreenOf(frameGeometry().size(), frameGeometry().center()));
    WriteStepLog(kUnit, 60202, "SetBounds of result window complete");
    // Lets the arrow keys work in the tree straight away, without a click first.
    vst1_->setFocus();
    WriteStepLog(kUnit, 60203, "OnShow of result window passed");
}

bool Tres_dlg::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    // A spontaneous show, such as restoring the minimised window, does not count; otherwise the
    // window would jump back to the middle of the screen each time.
    if (event->type() == QEvent::Show && !event->spontaneous())
        FormShow();
    return QMainWindow::event(event);
}

bool Tres_dlg::eventFilter(QObject* watched, QEvent* event) {
    // The base class still gets the event afterwards, so client_ handles its resize as usual.
    if (watched == client_ && event->type() == QEvent::Resize && vst1_)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tf
