/*
 * Shows the main window with its report, progress panel and help menu, and passes the user's
 * commands on to a MainWindowHost. The constructor builds the controls without most of their
 * texts, and the WindowTranslator then supplies these by object name. During a search the host's
 * side feeds the window through Report, the Progress methods and the label setters, while Pump
 * keeps it responsive. Report lines are kept in report_ as they came and are converted only for
 * display. searchRunning_ blocks most keys during a search, startingUp_ holds activations back
 * until start-up is over, and closed_ lets a close pass without a question.
 */
#include "app/gui/thauptform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

#include "services/program_folders.h"
#include "app/report_html.h"
#include "app/search/progress.h"
#include "app/search/search_data.h"
#include "platform/folder_path.h"
#include "platform/message_service.h"
#include "platform/power_off.h"
#include "services/atomic_file.h"
#include "services/dialog_texts.h"
#include "services/gui/path_text.h"
#include "services/gui/window_placement.h"
#include "services/gui/window_translator.h"
#include "services/inis.h"
#include "services/language.h"
#include "services/process_priority_choice.h"
#include "services/processlog.h"
#include "services/qkutils.h"
#include "services/shown_text.h"
#include "services/steplog.h"
#include "services/sysinfo.h"
#include "services/system_folders.h"
#include "services/window_texts.h"

namespace tf {

namespace {

const char* const kUnit = "main";

QString Q(const std::string& s) { return QString::fromStdString(s); }



// Holds the window's texts, German first and English second. The names have to match the object
// names given in BuildControls: the buttons and menu entries there are created empty and have no
// other source for their text.
WindowTexts MainTexts() {
    WindowTexts t;
    t.Caption("buload", "Neu (Alt-N) / Laden (Alt-L)", "New (Alt-N) / Load (Alt-L)")
        .Caption("buresult", "Ergebnisse (Alt-R)", "Results (Alt-R)")
        .Caption("BuLoadResult", "Ergebnis laden", "Load result")
        .Caption("Buclose", "Schließen (F11)", "Close (F11)")
        .Caption("lbl_settings", "Einstellungen", "Settings")
        .Caption("HyperLabel1", "Updates suchen", "Search Updates")
        .Hint("HyperLabel1", "Arbeiten Sie zu Ihrer Sicherheit immer mit der aktuellsten Version!",
              "For security reasons work always with the current available version!")
        .Hint("Image1", "Wenn Sie Hilfe benötigen, klicken Sie hier.", "Click here, if you need any help.")
        .Caption("Label9", "Aktuelle Datei:", "Current file:")
        .Caption("Label1", "Anzahl:", "Number:")
        .Caption("mn_saveas", "Speichern als HTML", "Save as HTML")
        .Caption("mn_help_main", "Haupthilfe lesen", "Display manual")
        .Caption("mn_help_tour", "Tour lesen", "Display Tour")
        .Caption("mn_help_faq", "Häufige Fragen im Internet abfragen", "Frequently Asked Questions on Internet")
        .Caption("WasistneuinVersion1", "Was ist neu in Version..?", "What's new in version...?");
    // The number is a key, not a position, so gaps are allowed, but a changed number must be
    // changed at its callers too, including those in ProgramBlock. Callers put the value straight
    // behind the text, so a space wanted between them belongs to the text, as in "Betriebssystem:
    // ".
    t.Ids(21, "Fehler: KeyDown fehlerhaft ausgewertet", "Error when pressed key down.")
        .Ids(22, "Versionskontrolle wird gestartet...", "Version control started...")
        .Ids(23, "Die Tandriflex Versionskontrolle wurde aktiviert :", "The version control of Tandriflex was activated:")
        .Ids(24, "Sie benutzen die Version: ", "You are using the version: ")
        .Ids(25, "Versionsnummer der Einstellungen : ", "Version number of settings:")
        .Ids(26, "Bitte überprüfen Sie Ihre Einstellungen . Danke !", "Please control your settings. Thank you!")
        .Ids(27, " Dies ist kein Fehler, sondern nur ein Hinweis !!", "This is not a failure, it`s only an information!")
        .Ids(28, "Versionskontrolle beendet...", "Version control terminated...")
        .Ids(29, "Fehler in der Versionskontrolle aufgetreten!", "Error in version control!")
        .Ids(30, "Fehler: Versionskontrolle fehlerhaft beendet", "Version control terminated with failure!")
        .Ids(32, "Fehler: Processlist für Protokollierung konnte nicht initialisiert werden!",
             "Error: Processlist for controlling cannot be initialized!")
        .Ids(44, "Logbuch für ", "Log file of ")
        .Ids(45, "Betriebssystem: ", "Operating system:")
        .Ids(47, "Freier Speicher: ", "Free memory:")
        .Ids(52, "Aktuelles Verzeichnis wurde auf ", "Current directory ")
        .Ids(53, " gesetzt", " has been set.")
        .Ids(54, "Fehler: Create-Prozedur des Hauptprogramms fehlerhaft durchlaufen!", "Error in procedure create of main program!")
        .Ids(55, "Leider trat ein unbehandelter Fehler auf:", "It happens an unknown error:")
        .Ids(56, "Klasse            : ", "Class         :")
        .Ids(57, "Beschreibung : ", "Description:")
        .Ids(60, "Trat der Fehler nur einmalig auf oder öfter?", "It`s the first time when this error happens or often?")
        .Ids(61, "Bitte melden Sie dem Autor, bei welcher Aktion der Fehler auftrat",
             "Please contact the author and transmit by which action")
        .Ids(62, "und übermitteln Sie die oben angegebenen Werte zur Auswertung !",
             "the error occures. Please transmit the information above")
        .Ids(63, "Tandriflex wird aus Sicherheitsgründen beendet . Nach einem Neu-",
             "also. Tandriflex will be now terminated. After a restart you")
        .Ids(64, "start können Sie das Programm wieder normal benutzen oder versuchen,",
             "can use the program again and can try to reproduce the error!")
        .Ids(65, "den Fehler zu reproduzieren ! Vielen Dank für Ihre Mitarbeit !", "Thank you for your help!")
        .Ids(66, "Beschreibung: ", "Description:")
        .Ids(69, "Unbehandelter Fehler:", "Unknown error:")
        .Ids(77, "Fehler: Activate des Hauptmoduls fehlerhaft durchlaufen", "Error in procedure activate of main program!")
        .Ids(78, "Fehler: 1001", "Error:1001")
        .Ids(79, "Suche wurde gestoppt, wollen Sie das Programm nun beenden?",
             "Search was stopped, do you want to close Tandriflex?")
        .Ids(87, "Fehler: Programm fehlerhaft beendet", "Error when closing the application!");
    return t;
}

// The report's subset of HTML uses the colour names of the other platform.
QString ShownHtml(const std::string& line) {
    // The quotation marks are part of the search, so a file called clred.txt in a report line
    // stays as it is. The match is case-sensitive, so the colour names have to be written in lower
    // case.
    QString html = Q(line);
    html.replace(QStringLiteral("\"clnavy\""), QStringLiteral("\"navy\""));
    html.replace(QStringLiteral("\"clred\""), QStringLiteral("\"red\""));
    return html;
}

}  // namespace

// Returns the job folder with a separator at its end, creating it with its parents when it is
// missing. The program's folder is the fallback.
std::string GetJobDir() {
    std::string folder = AddBackslash(LoadJobDir());
    if (!IsFolder(folder)) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The second look matters when another process made the folder in the meantime: the error
        // then no longer counts, because the folder is there.
        if (ec && !IsFolder(folder))
            folder = ProgramFolder();
    }
    return folder;
}

// Every language but German gets the English text. The lines use the report's colour names and
// have to pass through ShownHtml before they are shown; an empty string gives a blank line.
std::vector<std::string> THauptform::WelcomeText(int language) {
    if (language == LangGerman)
        return {
            "Herzlich willkommen und vielen Dank, dass Sie",
            "<b><FONT color=\"clnavy\">Tandriflex Prevalux</FONT></b> verwenden!",
            "",
            "Tandriflex findet Dateien mit gleichem Inhalt in den Ordnern, die Sie angeben.",
            "Legen Sie dazu eine neue Suche an oder laden Sie eine gespeicherte:",
            "Klicken Sie auf die Schaltfläche <b>Neu / Laden</b>.",
            "",
            "Nach der Suche zeigt das Ergebnisfenster die gefundenen Gruppen.",
            "",
            "<FONT color=\"clred\"><b>Bitte beachten Sie: Das Programm kann nie wissen, ob ein Duplikat</b></FONT>",
            "<FONT color=\"clred\"><b>gelöscht werden darf. Prüfen Sie jede Datei, bevor Sie sie löschen!</b></FONT>",
        };
    return {
        "Welcome, and thank you for using",
        "<b><FONT color=\"clnavy\">Tandriflex Prevalux</FONT></b>!",
        "",
        "Tandriflex finds files with equal contents in the folders you name.",
        "Create a new search or load a saved one with the button <b>New / Load</b>.",
        "",
        "After the search, the result window shows the groups found.",
        "",
        "<FONT color=\"clred\"><b>Please note: the program can never know whether a duplicate may be deleted.</b></FONT>",
    };
}

THauptform::THauptform(MainWindowHost& host, QWidget* parent) : QMainWindow(parent), host_(host) {
    setObjectName(QStringLiteral("Hauptform"));
    // The controls come before the translator, which needs them to put its texts on, and before
    // ClearReport, which writes into statmemo.
    BuildControls();
    siLang1 = std::make_unique<WindowTranslator>(this, MainTexts());
    // A language switch renews the welcome text only while it is alone on view. Once a search runs
    // or report lines exist, ClearReport would wipe them.
    connect(siLang1.get(), &WindowTranslator::languageApplied, this, [this](int) {
        if (!searchRunning_ && report_.empty())
            ClearReport();
    });
    // The signal is connected after the translator is built, so a language applied during its
    // construction is not heard. This call shows the first welcome text.
    ClearReport();
}

THauptform::~THauptform() = default;

// Gives an empty text while the translator does not exist yet, as during BuildControls.
std::string THauptform::Ids(int number) const { return siLang1 ? siLang1->Ids(number) : std::string(); }

void THauptform::EnableResults() { buresult->setEnabled(true); }

// Creates every control and menu and connects them. Nothing in here may ask for Ids, whose texts
// arrive with the translator afterwards.
void THauptform::BuildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(central);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    buload = button("buload");
    buresult = button("buresult");
    // EnableResults switches it on, and so does the end of a search through SetButtonsBusy(false).
    // Alt-R reaches the results without waiting for either.
    buresult->setEnabled(false);
    BuLoadResult = button("BuLoadResult");
    BuLoadResult->setVisible(false);
    Buclose = button("Buclose");
    top->addWidget(buload);
    top->addWidget(buresult);
    top->addWidget(BuLoadResult);
    top->addStretch();
    // Link labels: a disabled one looks disabled and takes no click, as a disabled button does.
    const auto link = [&](const char* name) {
        auto* l = new QLabel(central);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("QLabel { color: #0000ee; text-decoration: underline; }"
                                        "QLabel:disabled { color: palette(mid); text-decoration: none; }"));
        // A QLabel has no clicked signal, so eventFilter watches for the mouse release and calls
        // the handler.
        l->installEventFilter(this);
        return l;
    };
    lbl_settings = link("lbl_settings");
    HyperLabel1 = link("HyperLabel1");
    Image1 = new QLabel(QStringLiteral("?"), central);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);
    top->addWidget(lbl_settings);
    top->addWidget(HyperLabel1);
    top->addWidget(Image1);
    layout->addLayout(top);

    statmemo = new QTextBrowser(central);
    statmemo->setObjectName(QStringLiteral("statmemo"));
    statmemo->setFrameShape(QFrame::NoFrame);
    // Replaces the text browser's own context menu with PopStats. The position arrives in viewport
    // coordinates, so the viewport and not the browser converts it to the screen.
    statmemo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(statmemo, 1);
    PopStats = new QMenu(this);
    auto* saveAs = PopStats->addAction(QString());
    saveAs->setObjectName(QStringLiteral("mn_saveas"));
    connect(saveAs, &QAction::triggered, this, [this] { SaveReport(); });
    connect(statmemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopStats->popup(statmemo->viewport()->mapToGlobal(p)); });

    Progress_Panel = new QFrame(central);
    Progress_Panel->setObjectName(QStringLiteral("Progress_Panel"));
    Progress_Panel->setVisible(false);
    auto* panel = new QVBoxLayout(Progress_Panel);
    auto* fileRow = new QHBoxLayout;
    Label9 = new QLabel(Progress_Panel);
    Label9->setObjectName(QStringLiteral("Label9"));
    Static_file = new QLabel(Progress_Panel);
    Static_file->setObjectName(QStringLiteral("Static_file"));
    Static_file->setMinimumWidth(100);
    // With Ignored the text's length does not count in the layout. A long path would otherwise ask
    // for more width than the fixed window has; SetStaticFile shortens the text to the width the
    // label gets.
    Static_file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fileRow->addWidget(Label9);
    fileRow->addWidget(Static_file, 1);
    panel->addLayout(fileRow);
    Progress = new QProgressBar(Progress_Panel);
    Progress->setObjectName(QStringLiteral("Progress"));
    panel->addWidget(Progress);
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(Progress_Panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    static_calc = new QLabel(Progress_Panel);
    static_calc->setObjectName(QStringLiteral("static_calc"));
    lbl_size = new QLabel(Progress_Panel);
    lbl_size->setObjectName(QStringLiteral("lbl_size"));
    lbl_time = new QLabel(QStringLiteral("00:00:00"), Progress_Panel);
    lbl_time->setObjectName(QStringLiteral("lbl_time"));
    row->addWidget(Label1);
    row->addWidget(static_calc);
    row->addStretch();
    row->addWidget(lbl_size);
    row->addStretch();
    row->addWidget(lbl_time);
    panel->addLayout(row);
    layout->addWidget(Progress_Panel);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Buclose);
    layout->addLayout(bottom);
    setCentralWidget(central);
    // A single border: the client keeps its size; only minimising and the system menu.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(664, 413);

    PopupHelpMenu = new QMenu(this);
    PopupHelpMenu->setObjectName(QStringLiteral("PopupHelp"));
    const auto helpItem = [&](const char* name, std::function<void()> action) {
        auto* a = PopupHelpMenu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        // The action is copied into the slot, because the parameter is gone once helpItem returns
        // and the click comes later.
        connect(a, &QAction::triggered, this, [action] { action(); });
    };
    helpItem("mn_help_main", [this] { host_.ShowHelpTopic(10001); });
    helpItem("mn_help_tour", [this] { host_.ShowHelpTopic(10022); });
    helpItem("mn_help_faq", [this] { host_.OpenFaq(); });
    helpItem("WasistneuinVersion1", [this] { host_.ShowHelpTopic(10002); });

    connect(buload, &QPushButton::clicked, this, &THauptform::buloadClick);
    connect(buresult, &QPushButton::clicked, this, &THauptform::buresultClick);
    connect(BuLoadResult, &QPushButton::clicked, this, [this] { host_.LoadSavedResult(); });
    connect(Buclose, &QPushButton::clicked, this, [this] { close(); });
}

void THauptform::buloadClick() {
    WriteStepLog(kUnit, 3, "Load Job");
    // The job window opens before this one hides, so the user is not left without a window in
    // between.
    host_.ShowJobWindow();
    hide();
}

void THauptform::buresultClick() {
    WriteStepLog(kUnit, 2, "Show results");
    host_.ShowResults();
}

void THauptform::lbl_settingsClick() {
    WriteStepLog(kUnit, 4, "Show settings");
    host_.ShowPreferences();
}

void THauptform::HyperLabel1Click() {
    // The program ends for the updater only when the updater really started.
    if (host_.StartUpdater())
        close();
}

// Empties both the stored lines and the view. The welcome text goes only into the view: SaveReport
// does not write it, and report_ stays empty, which is how AddReportHtml knows that it has to make
// room.
void THauptform::ClearReport() {
    report_.clear();
    statmemo->clear();
    for (const auto& line : WelcomeText(ActiveLanguage()))
        statmemo->append(ShownHtml(line));
}

void THauptform::ShowProgressPanel(bool visible) { Progress_Panel->setVisible(visible); }

// Writes the stored lines, with a break after each, to Search-Log.html in the export folder. The
// lines keep the report's own colour names, since ShownHtml is not applied here. The message
// appears only after a successful write; a failed write and an exception both give false.
bool THauptform::SaveReport() {
    try {
        std::string content;
        for (const auto& line : report_)
            content += line + "<br>\r\n";
        const std::string file = host_.ExportFolder() + "Search-Log.html";
        if (!WriteFileAtomically(file, content))
            return false;
        MessageDlg(LangText("ID5047") + "\r\n" + file, MsgKind::Information, ButtonSet(MsgButton::Ok));
        return true;
    } catch (...) {
        return false;
    }
}

void THauptform::Report(const ReportLine& line) { AddReportHtml(ReportHtml(line)); }

void THauptform::AddReportHtml(const std::string& html) {
    if (report_.empty())
        statmemo->clear();  // the welcome text gives way to the first line of a search
    AppendReportHtml(html);
}

// Adds a line without clearing the view, so it can stand below the welcome text. Afterwards
// report_ is not empty, and AddReportHtml no longer clears the view until ClearReport has run.
void THauptform::AppendReportHtml(const std::string& html) {
    report_.push_back(html);
    statmemo->append(ShownHtml(html));
    // Moves to the end so that the newest line is in sight, even if the user had scrolled up.
    statmemo->verticalScrollBar()->setValue(statmemo->verticalScrollBar()->maximum());
}

// The bar counts in int, so a larger maximum is cut: 3,000,000,000 becomes 2,147,483,647. A
// maximum of 0 gives the range 0 to 0, which Qt shows as a busy bar without a percentage.
void THauptform::ProgressReset(int64_t maximum) {
    progressValue_ = 0;
    Progress->setRange(0, static_cast<int>(std::min<int64_t>(maximum, INT32_MAX)));
    Progress->setValue(0);
}

void THauptform::ProgressPosition(int64_t position) {
    // The full position is kept and only the bar is limited to its maximum. A following
    // ProgressStep counts on from the full value.
    progressValue_ = position;
    Progress->setValue(static_cast<int>(std::min<int64_t>(position, Progress->maximum())));
}

void THauptform::ProgressStep(int64_t step) {
    progressValue_ += step;
    // With a maximum of 100 and a value of 90, a step of 20 gives 110 and the bar goes back to 0,
    // while a step of 10 reaches 100 and stays there. Since the value cannot exceed the bar's
    // maximum after this, the cast to int loses nothing.
    if (progressValue_ > Progress->maximum())
        progressValue_ = 0;  // a bar past its end starts again, as a stepped bar does
    Progress->setValue(static_cast<int>(progressValue_));
}

void THauptform::SetStaticFile(const std::string& path) {
    const QString text = PathText(ShownText(path));
    // Shortened in the middle, so the start of the path and the file name stay readable. The
    // label's width at this moment decides how much is cut, and the tool tip keeps the whole path.
    Static_file->setText(Static_file->fontMetrics().elidedText(text, Qt::ElideMiddle, Static_file->width()));
    Static_file->setToolTip(text);
}

void THauptform::SetStaticCalc(const std::string& text) { static_calc->setText(Q(text)); }
void THauptform::SetSizeLabel(const std::string& text) { lbl_size->setText(Q(text)); }
void THauptform::SetTimeLabel(const std::string& text) { lbl_time->setText(Q(text)); }

void THauptform::Pump() {
    // Window events at most every 15 ms: the scan asks for them at every entry.
    const int64_t now = TickCount();
    // After a pump at tick 100, a call at 110 returns at once and one at 116 handles events again.
    if (now - lastPumpTick_ < 15)
        return;
    // Set before the events are handled, so a handler that calls Pump itself within the 15 ms
    // returns here instead of nesting deeper.
    lastPumpTick_ = now;
    // Escape and a close can arrive in here, in the middle of a search. Code that calls Pump must
    // therefore expect the abort state to have changed when it returns. The 10 limits the time
    // spent on events to 10 ms a call.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void THauptform::ShowMessage(MessageKind kind, const std::string& text) {
    // The kind is carried over by its number, so MessageKind and MsgKind must give the same number
    // to the same kind.
    MessageDlg(text, static_cast<MsgKind>(static_cast<int>(kind)), ButtonSet(MsgButton::Ok));
}

void THauptform::SetButtonsBusy(bool busy) {
    try {
        WriteStepLog(kUnit, 86, "-");
        // Buclose and the help image are left out on purpose of use: both stay available during a
        // search, and a close then goes through CloseQuery, which stops it.
        for (QWidget* w : {static_cast<QWidget*>(buload), static_cast<QWidget*>(lbl_settings),
                           static_cast<QWidget*>(buresult), static_cast<QWidget*>(BuLoadResult),
                           static_cast<QWidget*>(HyperLabel1)})
            w->setEnabled(!busy);
        // This flag is more than a display state: the key handling and the language switch read it
        // too, so each call with true needs a later one with false.
        searchRunning_ = busy;
        WriteStepLog(kUnit, 87, "-");
    } catch (...) {
        WriteStepLog(kUnit, 88, "Error: Unexpected End");
        MessageDlg(Ids(78), MsgKind::Error, ButtonSet(MsgButton::Cancel));
    }
}

// Runs at each show, also when the window returns after buloadClick hid it, so language, position
// and title are set anew each time.
void THauptform::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    LoadLanguage([] { return DefaultLanguage(); });
    // A stored position off every screen counts as none.
    const auto pos = LoadWindowPos();
    // A default WindowPos supplies the place to use when the stored one is on no screen. The
    // frame's size is passed along because the title bar has to fit in as well.
    move(OnScreenPosition(pos.Left, pos.Top, frameGeometry().size(), QPoint(WindowPos{}.Left, WindowPos{}.Top)));
    setWindowTitle(Q("Tandriflex Prevalux V " + GetVersionText(true, true, false, false) + " " + GetBuildText()));
    if (startingUp_)
        QTimer::singleShot(0, this, [this] {
            // Asked again when the timer fires, because a second show before that queues a second
            // call; the first one clears the flag and the second then does nothing. The timer
            // itself lets the show event finish before the start-up begins.
            if (startingUp_)
                host_.StartUp();
            startingUp_ = false;
        });
    else
        host_.Activated();
}

void THauptform::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event comes when the window loses the focus as well, hence the test for the active
    // window. During start-up nothing is passed on, since StartUp ends with its own activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !startingUp_)
        host_.Activated();
}

bool THauptform::eventFilter(QObject* watched, QEvent* event) {
    // A click on the help image pops the help menu up; a click on a link label follows it.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image1) {
            PopupHelp();
            return true;
        }
        if (watched == lbl_settings || watched == HyperLabel1) {
            // The filter sees the event before the label does, so clicks on a disabled label
            // arrive here too and have to be turned away. They are still consumed by the return
            // below.
            if (static_cast<QWidget*>(watched)->isEnabled())
                watched == lbl_settings ? lbl_settingsClick() : HyperLabel1Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void THauptform::SetLoadResultVisible(bool visible) { BuLoadResult->setVisible(visible); }

void THauptform::PopupHelp() {
    // The point is the image's lower left corner, so the menu opens directly beneath it.
    PopupHelpMenu->popup(Image1->mapToGlobal(QPoint(0, Image1->height())));
}

void THauptform::keyPressEvent(QKeyEvent* event) {
    try {
        // Only the four real modifier keys are kept. The keypad flag drops out, so a 1 from the
        // keypad counts as unmodified, while Alt with Shift is not Alt alone and matches none of
        // the Alt commands.
        const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool alt = mods == Qt::AltModifier;
        const int key = event->key();
        if (key == Qt::Key_Escape) {
            // The live flag decides: the passes clear it again, and so does every new run. With no
            // search on, the line goes below the welcome text instead of replacing it.
            if (host_.Abort()) {
                if (searchRunning_)
                    Report(ReportLine::Text("ID5008"));
                else
                    AppendReportHtml(ReportHtml(ReportLine::Text("ID5008")));
            }
            return;
        }
        if (key == Qt::Key_F1 || (alt && key == Qt::Key_H)) {
            PopupHelp();
            return;
        }
        if (key == Qt::Key_F11) {
            close();
            return;
        }
        // Escape, F1, Alt-H and F11 are handled above and work during a search. The commands below
        // could open or change a job, so they are dropped until it ends.
        if (searchRunning_)
            return;
        const auto showJob = [this] {
            WriteStepLog(kUnit, 1, "New Job");
            // Unlike buloadClick, this leaves the main window visible. The load and new commands
            // follow once the job window has been asked for.
            host_.ShowJobWindow();
        };
        if (alt && key == Qt::Key_L) {
            showJob();
            host_.JobLoadCommand();
        } else if (alt && key == Qt::Key_N) {
            showJob();
            host_.JobNewCommand();
        } else if (mods == Qt::NoModifier && key == Qt::Key_1) {
            showJob();
        } else if (alt && key == Qt::Key_J) {
            buloadClick();
        } else if (alt && key == Qt::Key_R) {
            // The handler itself, as for every Alt key: also before a search enabled the button.
            buresultClick();
        } else if (alt && key == Qt::Key_S) {
            lbl_settingsClick();
        } else {
            QMainWindow::keyPressEvent(event);
        }
    } catch (...) {
        // Caught here because an exception that left this handler would reach
        // TfApplication::notify, which ends the program; a failed key press only leaves a log
        // line.
        WriteProcessLog(Ids(21));
    }
}

void THauptform::closeEvent(QCloseEvent* event) {
    // closed_ is tested first, so after MarkClosed neither the question nor the saving comes
    // again. A refused close during a search is not final: CloseQuery has then queued another,
    // unless the user answered No.
    if (closed_ || host_.CloseQuery())
        event->accept();
    else
        event->ignore();
}

}  // namespace tf
