/*
 * Runs the fixed-size viewer dialog: its controls, texts, zoom slider, playback display, help and
 * refusal messages. The constructor builds all controls once, fills in their texts and only then
 * connects the handlers. The views lie over one another in the same area, so HideAllViews clears
 * it and the controls of one view are shown again afterwards. The slider serves both the rich text
 * and the grid, and the grid's hidden state decides which. Closing can take several routes, and
 * the destructor ends playback for all of them.
 */
#include "viewer/tglimmo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMovie>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVideoWidget>
#include <algorithm>
#include <iterator>

#include "platform/desktop_shell.h"
#include "services/help_file.h"
#include "viewer/id3v1.h"
#include "viewer/inert_web_view.h"
#include "viewer/source_memo.h"
#include "viewer/source_styler.h"
#include "viewer/text_file.h"
#include "viewer/viewer_services.h"
#include "viewer/viewer_texts.h"
#include "viewer/workbook.h"

namespace pellucor {

namespace {

// BuildControls places the controls in absolute pixels that fit this size, so the two must change
// together.
constexpr int kClientWidth = 649;
constexpr int kClientHeight = 460;
const QColor Navy(0x00, 0x00, 0x80);

// A width of 0 or less becomes 90. The parent owns the label.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width = 0, int height = 16) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, width > 0 ? width : 90, height);
    return label;
}

void SetBoldNavy(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Navy);
    w->setPalette(p);
}

}  // namespace

Tglimmo::Tglimmo(int language, ViewerMessages& messages, tf::DesktopShell& shell, std::string hostFolder,
                 QWidget* parent)
    : QDialog(parent), language_(language), messages_(messages), shell_(shell), hostFolder_(std::move(hostFolder)) {
    setObjectName(QStringLiteral("Tglimmo"));
    // A single border with only the system menu: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    BuildControls();
    ApplyTexts();
    // FormCreate: the slider starts at 100 before any handler listens.
    TrackBar->setValue(100);
    connect(TrackBar, &QSlider::valueChanged, this, &Tglimmo::TrackBarChange);
    connect(TabControl, &QTabBar::currentChanged, this, &Tglimmo::TabControlChange);
    connect(Timer1, &QTimer::timeout, this, &Tglimmo::Timer1Timer);
    connect(buclose, &QPushButton::clicked, this, &Tglimmo::bucloseClick);
    connect(Buhelp, &QPushButton::clicked, this, &Tglimmo::BuhelpClick);
    // Run once by hand now that the controls exist; it replaces some sizes and places given in
    // BuildControls.
    sPanel1Resize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Key preview: the window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
}

Tglimmo::~Tglimmo() {
    // Taken off first, so that no key comes back into eventFilter while the window is being torn
    // down.
    qApp->removeEventFilter(this);
    // Escape and F11 go straight to accept, so playback may still be running here.
    StopPlayer();
    // The web page goes before the engine's profile that the view owns.
    delete browser;
}

// Creates the controls, each owned by its parent widget. The object names are also keys:
// ApplyTexts finds the captions by them, so a renamed control loses its text. A control placed
// directly on sPanel1 counts as part of a view and is hidden by HideAllViews unless it is listed
// there.
void Tglimmo::BuildControls() {
    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setGeometry(0, 0, kClientWidth, kClientHeight);

    lbl_filename = MakeLabel(sPanel1, "lbl_filename", 8, 3, 593, 14);
    SetBoldNavy(lbl_filename);
    sBevel1 = new QFrame(sPanel1);
    sBevel1->setObjectName(QStringLiteral("sBevel1"));
    sBevel1->setFrameShape(QFrame::HLine);
    sBevel1->setFrameShadow(QFrame::Sunken);
    sBevel1->setGeometry(8, 17, 633, 4);

    QKImage1 = new QLabel(sPanel1);
    QKImage1->setObjectName(QStringLiteral("QKImage1"));
    QKImage1->setGeometry(8, 24, 633, 385);
    QKImage1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QKRich1 = new QTextEdit(sPanel1);
    QKRich1->setObjectName(QStringLiteral("QKRich1"));
    QKRich1->setGeometry(8, 24, 633, 385);
    QKRich1->setReadOnly(true);
    QKRich1->setFont(QFont(QStringLiteral("Arial"), 8));

    TabControl = new QTabBar(sPanel1);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    TabControl->setGeometry(8, 24, 633, 25);
    TabControl->setExpanding(false);
    data = new QTableView(sPanel1);
    data->setObjectName(QStringLiteral("data"));
    data->setGeometry(8, 48, 633, 361);
    data->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Kept as the 100 percent font; TrackBarChange computes zoomed sizes from it.
    baseGridFont_ = QFont(QStringLiteral("Arial"), 9);
    data->setFont(baseGridFont_);

    Panel1 = new QFrame(sPanel1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 24, 633, 385);
    Panel1->setAutoFillBackground(true);
    QPalette panel = Panel1->palette();
    panel.setColor(QPalette::Window, QColor(0xE1, 0xED, 0xF2));
    Panel1->setPalette(panel);
    Image3 = new QLabel(Panel1);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(0, 1, PictureArea.width(), PictureArea.height());
    Image3->setAlignment(Qt::AlignCenter);
    srcmemo = new SourceMemo(Panel1);
    srcmemo->setObjectName(QStringLiteral("srcmemo"));
    srcmemo->setGeometry(0, 0, 633, 385);

    mplayer = new QWidget(sPanel1);
    mplayer->setObjectName(QStringLiteral("mplayer"));
    mplayer->setGeometry(152, 424, 85, 26);
    // The buttons stand side by side, 3 times 28 making 84 of the 85 pixels of mplayer.
    const auto playerButton = [this](const char* name, QStyle::StandardPixmap icon, int left) {
        auto* b = new QToolButton(mplayer);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setGeometry(left, 0, 28, 26);
        return b;
    };
    bu_play = playerButton("bu_play", QStyle::SP_MediaPlay, 0);
    bu_pause = playerButton("bu_pause", QStyle::SP_MediaPause, 28);
    bu_stop = playerButton("bu_stop", QStyle::SP_MediaStop, 56);
    gauge = new QProgressBar(sPanel1);
    gauge->setObjectName(QStringLiteral("gauge"));
    gauge->setGeometry(272, 433, 241, 17);
    gauge->setTextVisible(false);
    lbl_position = MakeLabel(sPanel1, "lbl_position", 272, 418, 80, 14);
    lbl_total = MakeLabel(sPanel1, "lbl_total", 433, 418, 80, 14);
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Covers the area of the gauge and the two time labels and, being made after them, lies on
    // top.
    lbl_notice = MakeLabel(sPanel1, "lbl_notice", 272, 414, 250, 40);
    lbl_notice->setWordWrap(true);
    QPalette red = lbl_notice->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    lbl_notice->setPalette(red);

    TrackBar = new QSlider(Qt::Horizontal, sPanel1);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setGeometry(164, 420, 97, 27);
    TrackBar->setRange(10, 400);
    TrackBar->setSingleStep(1);
    lbl_zoom = MakeLabel(sPanel1, "lbl_zoom", 120, 426, 44, 16);

    // The three arrays run in step: entry i names the label, names the field and points to the
    // member that receives it. Rows are 32 pixels apart; for i = 3 the field edit_jahr lies at 64
    // + 96 = 160 and is 73 wide instead of 233.
    const char* tagNames[] = {"lbl_mp3_titel", "lbl_mp3_artist", "lbl_mp3_album",
                              "lbl_mp3_jahr", "lbl_mp3_kommentar", "lbl_mp3_genre"};
    const char* editNames[] = {"edit_titel", "edit_Artist", "edit_album", "edit_jahr", "edit_kommentar", "edit_genre"};
    QLineEdit** edits[] = {&edit_titel, &edit_Artist, &edit_album, &edit_jahr, &edit_kommentar, &edit_genre};
    for (int i = 0; i < 6; ++i) {
        QLabel* label = MakeLabel(sPanel1, tagNames[i], 168, 68 + 32 * i, 92, 16);
        SetBoldNavy(label);
        tagLabels_.push_back(label);
        auto* edit = new QLineEdit(sPanel1);
        edit->setObjectName(QLatin1String(editNames[i]));
        edit->setGeometry(264, 64 + 32 * i, i == 3 ? 73 : 233, 24);
        // Read-only instead of a typing limit, which would cut the stored text.
        edit->setReadOnly(true);
        QFont f = edit->font();
        f.setBold(true);
        edit->setFont(f);
        QPalette p = edit->palette();
        p.setColor(QPalette::Text, QColor(0xFF, 0x00, 0x80));
        edit->setPalette(p);
        *edits[i] = edit;
    }

    Buhelp = new QPushButton(sPanel1);
    Buhelp->setObjectName(QStringLiteral("Buhelp"));
    Buhelp->setGeometry(8, 416, 105, 33);
    buclose = new QPushButton(sPanel1);
    buclose->setObjectName(QStringLiteral("buclose"));
    buclose->setGeometry(528, 416, 113, 33);
    // Push buttons in a QDialog are auto-default, so Enter could press one of them; this is
    // switched off.
    for (QPushButton* b : {Buhelp, buclose}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setAutoDefault(false);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick a second suits a display in whole seconds. The timer is not started here.
    Timer1->setInterval(1000);
}

void Tglimmo::ApplyTexts() {
    // The window's own entry must stay in the caption table, as its result is used at once. For
    // the controls below a missing entry is normal and leaves them as they are.
    setWindowTitle(CaptionOf("Tglimmo")->In(language_));
    // The search goes through all levels, so it also reaches the buttons inside mplayer. Those
    // show an icon, and their text becomes the tool tip.
    for (QWidget* w : findChildren<QWidget*>()) {
        const ViewerText* text = CaptionOf(w->objectName().toLatin1().constData());
        if (!text)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text->In(language_));
        else if (auto* button = qobject_cast<QPushButton*>(w))
            button->setText(text->In(language_));
        else if (auto* tool = qobject_cast<QToolButton*>(w))
            tool->setToolTip(text->In(language_));
    }
    lbl_position->setText(QStringLiteral("00:00:00"));
    lbl_total->setText(QStringLiteral("00:00:00"));
}

// The names are joined without a separator, so the folder must end with "/", as HostProgramFolder
// returns it. Any language but 1 gets the English file.
std::string Tglimmo::HelpFile() const { return hostFolder_ + (language_ == 1 ? "view_de.hlp" : "view_us.hlp"); }

void Tglimmo::HideAllViews() {
    // Every control belongs to a view but the file name, its line and the two buttons; the views
    // made when a file needs them lie on Panel1.
    const QWidget* const frame[] = {lbl_filename, sBevel1, Buhelp, buclose};
    // Only direct children are hidden. The buttons inside mplayer keep their own state and come
    // back together with it.
    for (QWidget* w : sPanel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (std::find(std::begin(frame), std::end(frame), w) == std::end(frame))
            w->hide();
    // Hiding Panel1 alone would not do: its last view would reappear as soon as the panel is shown
    // for another one.
    for (QWidget* w : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->hide();
    // Without a view on screen there is no play time to refresh.
    Timer1->stop();
}

// Reads the tag and shows it in the label and field pairs. Five fields take their text through a
// table of pointers into the local tag, which lives until the method ends. The genre is set apart
// because the tag holds it as an index that must first be turned into a name.
void Tglimmo::ShowMp3Tags(const std::string& path) {
    TID3v1 tag;
    tag.LoadFromFile(path);
    for (QLabel* label : tagLabels_)
        label->show();
    const std::pair<QLineEdit*, const std::string*> fields[] = {
        {edit_titel, &tag.Title}, {edit_Artist, &tag.Artist}, {edit_album, &tag.Album},
        {edit_jahr, &tag.Year},   {edit_kommentar, &tag.Comment}};
    for (const auto& [edit, text] : fields) {
        edit->show();
        edit->setText(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())));
        // After setText the cursor stands at the end, and a long text would show its tail;
        // position 0 brings the beginning into view.
        edit->setCursorPosition(0);
    }
    edit_genre->show();
    edit_genre->setText(QString::fromStdString(ID3v1GenreName(tag.GenreIndex)));
}

// Whole seconds are cut, not rounded: 3725999 gives 1 hour, 2 minutes and 5 seconds, "01:02:05". A
// negative time gives an empty text. Hours are not wrapped, so from 100 on they take more than two
// digits.
std::string Tglimmo::FormatPlayTime(int64_t milliseconds) {
    if (milliseconds < 0)
        return {};
    const int64_t hours = milliseconds / 3600000;
    const int64_t minutes = (milliseconds % 3600000) / 60000;
    const int64_t seconds = (milliseconds % 60000) / 1000;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    return text;
}

void Tglimmo::ShowNotice(const QString& text) {
    lbl_notice->setText(text);
    lbl_notice->show();
}

// A child is visible only if its parent is, so both are shown. Other views on the panel are not
// hidden here.
void Tglimmo::ShowOnPanel(QWidget* view) {
    Panel1->show();
    view->show();
}

void Tglimmo::FormKeyDown(int key) {
    if (key == Qt::Key_F1)
        BuhelpClick();
    else if (key == Qt::Key_Escape || key == Qt::Key_F11)
        accept();
}

// The filter sits on the application, so events for the host's other windows pass through as well.
// Only the three keys, sent to a widget whose window is this dialog, are taken; a message box
// above it keeps its own Escape. Returning true ends the delivery, so neither the focused control
// nor QDialog handles the key a second time.
bool Tglimmo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (widget && widget->window() == this &&
            (key == Qt::Key_F1 || key == Qt::Key_Escape || key == Qt::Key_F11)) {
            FormKeyDown(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tglimmo::StopPlayer() {
    // Does nothing without a player or when it has already stopped, so the closing routes may call
    // it one after another.
    if (player_ && player_->playbackState() != QMediaPlayer::StoppedState)
        player_->stop();
}

void Tglimmo::bucloseClick() {
    StopPlayer();
    accept();
}

void Tglimmo::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    StopPlayer();
    event->accept();
}

// Tries to open the help file for the window's language; any outcome but Opened is told to the
// user with the reason, and the viewer goes on.
void Tglimmo::BuhelpClick() {
    const std::string file = HelpFile();
    const tf::HelpOutcome outcome = tf::OpenHelpFile(shell_, file, 0);
    if (outcome == tf::HelpOutcome::Opened)
        return;
    Notice notice;
    notice.Kind = NoticeKind::Error;
    notice.Caption = QStringLiteral("Information");
    notice.Text = QString::fromStdString(tf::HelpFailureText(outcome, file));
    messages_.Show(notice);
}

// Derives sizes and places from the panel. At 649 by 460 the picture and the rich text become 629
// by 390, and both buttons move to y = 420. Updates are held back meanwhile, so the steps are not
// painted singly.
void Tglimmo::sPanel1Resize() {
    sPanel1->setUpdatesEnabled(false);
    const int width = sPanel1->width();
    const int height = sPanel1->height();
    QKImage1->resize(width - 20, height - 70);
    QKRich1->resize(width - 20, height - 70);
    sBevel1->resize(QKRich1->width(), sBevel1->height());
    buclose->move(kClientWidth - 120, sPanel1->y() + height - 40);
    Buhelp->move(Buhelp->x(), sPanel1->y() + height - 40);
    sPanel1->setUpdatesEnabled(true);
}

void Tglimmo::TabControlChange(int index) {
    // QTabBar reports -1 when no tab is left, and the signal can also come while no workbook is
    // open.
    if (!workbook_ || !workbook_->IsOpen() || index < 0)
        return;
    // The column widths the user set stay with their sheet.
    std::vector<int>& widths = sheetColumnWidths_[workbook_->ActiveSheet()];
    widths.clear();
    for (int c = 0; c < workbookModel_->columnCount(); ++c)
        widths.push_back(data->columnWidth(c));
    // ActiveSheet had to name the old sheet until its widths were stored. Reload must follow
    // before columnCount is asked again, as the new sheet may have another number of columns.
    workbook_->SelectSheet(index);
    workbookModel_->Reload();
    // A sheet visited before gets its kept widths back. A new sheet, or a column beyond the kept
    // list, gets 220 pixels scaled by the slider, 330 at 150.
    const auto stored = sheetColumnWidths_.find(index);
    for (int c = 0; c < workbookModel_->columnCount(); ++c)
        data->setColumnWidth(c, stored != sheetColumnWidths_.end() && c < static_cast<int>(stored->second.size())
                                    ? stored->second[static_cast<size_t>(c)]
                                    : 220 * TrackBar->value() / 100);
}

void Tglimmo::TrackBarChange(int position) {
    // isHidden looks at the grid's own state, so the choice is right even while the window itself
    // is not yet on screen.
    if (data->isHidden()) {
        QFont f = QKRich1->font();
        f.setPointSize(position);
        QKRich1->setFont(f);
        QKRich1->document()->setDefaultFont(f);
        return;
    }
    if (!workbook_ || !workbook_->IsOpen())
        return;
    QFont f = baseGridFont_;
    // All sizes are computed from fixed 100 percent values and not from the present ones, so
    // repeated moves do not add up rounding errors.
    f.setPointSizeF(baseGridFont_.pointSizeF() * position / 100.0);
    data->setFont(f);
    data->horizontalHeader()->setFont(f);
    data->verticalHeader()->setFont(f);
    // The lower bounds keep the grid usable at small zoom: at 10 the row height would be 2 and
    // becomes 4, and the header width would be 4 and becomes 12. Column widths set by hand are
    // replaced as well.
    data->verticalHeader()->setDefaultSectionSize(std::max(4, 20 * position / 100));
    data->verticalHeader()->setMinimumWidth(std::max(12, 48 * position / 100));
    for (int c = 0; c < workbookModel_->columnCount(); ++c)
        data->setColumnWidth(c, std::max(8, 220 * position / 100));
}

void Tglimmo::Timer1Timer() {
    if (!player_)
        return;
    // The player counts in milliseconds and the gauge in seconds, so the gauge's range must be
    // given in seconds too.
    gauge->setValue(static_cast<int>(player_->position() / 1000));
    lbl_position->setText(QString::fromStdString(FormatPlayTime(player_->position())));
}

// One flag sets all three buttons: when paused, stopped or without a player, only bu_play can be
// pressed.
void Tglimmo::mplayerNotify() {
    const bool playing = player_ && player_->playbackState() == QMediaPlayer::PlayingState;
    bu_play->setEnabled(!playing);
    bu_pause->setEnabled(playing);
    bu_stop->setEnabled(playing);
}

// Turns an outcome into one message. Kind and caption are set for an error first; NotSupported
// replaces both, since it is only information. Shown returns without a message.
void Tglimmo::ShowRefusal(OpenOutcome outcome) {
    const QString shown = DecodedPath(path_);
    Notice notice;
    notice.Kind = NoticeKind::Error;
    notice.Caption = language_ == 1 ? QStringLiteral("Fehler") : QStringLiteral("Error");
    switch (outcome) {
        case OpenOutcome::Shown: return;
        case OpenOutcome::NotSupported:
            notice.Kind = NoticeKind::Information;
            notice.Caption = QStringLiteral("Information");
            // mid(1) drops the leading dot, so ".PAS" is named "PAS"; an empty extension stays
            // empty.
            notice.Text = NotSupportedText(QString::fromStdString(extension_).mid(1), language_);
            break;
        case OpenOutcome::Unreadable: notice.Text = UnreadableText(shown, language_); break;
        case OpenOutcome::TooLarge: notice.Text = TooLargeText(shown, language_); break;
    }
    messages_.Show(notice);
}

}  // namespace pellucor
