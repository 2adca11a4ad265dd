// The views of the viewer window and the choice among them.
#include <QAudioOutput>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QMovie>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>

#include "viewer/inert_web_view.h"
#include "viewer/picture_decoder.h"
#include "viewer/rtf_reader.h"
#include "viewer/source_memo.h"
#include "viewer/source_styler.h"
#include "viewer/text_file.h"
#include "viewer/tglimmo.h"
#include "viewer/viewer_texts.h"
#include "viewer/workbook.h"

namespace pellucor {

namespace {

// Absolute, as the engine reports the address it navigates to.
QUrl FileUrl(const std::string& path) { return QUrl::fromLocalFile(QFileInfo(DecodedPath(path)).absoluteFilePath()); }

// Bytes that no text holds.
bool LooksBinary(const QByteArray& bytes) { return bytes.left(8192).contains('\0'); }

// The literal is passed as a NUL-terminated string, which works because none of its eight bytes is
// zero. A file shorter than that gives false.
bool IsOleContainer(const QByteArray& bytes) { return bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"); }

}  // namespace

// Records the path, extension and view kind in members first, since the view methods take no
// arguments and read them from there. The old view is hidden before the new one is built, so a
// refused file does not leave its predecessor on screen.
OpenOutcome Tglimmo::Open(const std::string& path) {
    path_ = path;
    // Only shown; the file is opened by its real name.
    const QString shownName = DecodedPath(path).toLower();
    lbl_filename->setText(shownName);
    lbl_filename->setToolTip(shownName);  // a long path is cut at the label's end
    extension_ = DispatchExtension(path);
    view_ = ChooseView(extension_);
    HideAllViews();
    // The view methods report expected failures by their return value. Anything thrown on the way,
    // by a decoder for instance, ends here as Unreadable and does not reach the caller.
    try {
        switch (view_) {
            case ViewKind::Picture: return PictureView();
            case ViewKind::Image: return ImageView();
            case ViewKind::Text: return TextView();
            case ViewKind::Browser: return BrowserView();
            case ViewKind::Media: return MediaView();
            case ViewKind::Workbook: return WorkbookView();
            case ViewKind::Source: return SourceView();
            case ViewKind::None: break;
        }
        // Reached for ViewKind::None alone, as the other cases return from the switch.
        return OpenOutcome::NotSupported;
    } catch (...) {
        return OpenOutcome::Unreadable;
    }
}

OpenOutcome Tglimmo::PictureView() {
    const DecodedPicture picture = DecodePicture(path_, extension_);
    // Each decoder status has its own outcome, so the user is told whether the format is unknown,
    // the picture too big or the file damaged. Only Decoded goes on to the label.
    switch (picture.Status) {
        case PictureStatus::NoDecoder: return OpenOutcome::NotSupported;
        case PictureStatus::TooLarge: return OpenOutcome::TooLarge;
        case PictureStatus::Failed: return OpenOutcome::Unreadable;
        case PictureStatus::Decoded: break;
    }
    const QSize area = Image3->size();
    QPixmap pixmap = QPixmap::fromImage(picture.Image);
    // A picture that passes this test keeps its own pixels. For the rest FittedSize has already
    // worked out both sides, so scaled() is told to take that size as it stands and not to adjust
    // it again.
    if (!ShowsOneToOne(pixmap.size(), area))
        pixmap = pixmap.scaled(FittedSize(pixmap.size(), area), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Image3->setPixmap(pixmap);
    ShowOnPanel(Image3);
    return OpenOutcome::Shown;
}

OpenOutcome Tglimmo::ImageView() {
    const auto file = ReadFilePrefix(path_, MaxPictureFileBytes);
    if (!file)
        return OpenOutcome::Unreadable;
    // A file cut at the limit is refused, not decoded in part.
    if (file->Truncated)
        return OpenOutcome::TooLarge;
    // Leading parts of an extension (".JP", ".G") and "foo." name no format: the content decides.
    auto* buffer = new QBuffer(this);
    // The buffer belongs to the window and not to this call, because a QMovie goes on reading its
    // frames from it after the method has returned.
    buffer->setData(file->Bytes);
    buffer->open(QIODevice::ReadOnly);
    QImageReader probe(buffer);
    // The size comes from the image header, so an oversized picture is turned away before memory
    // is spent on its pixels.
    if (BeyondPixelLimit(probe.size()))
        return OpenOutcome::TooLarge;
    const QByteArray format = probe.format();
    // An empty format means that no installed image plugin recognises the content.
    if (format.isEmpty())
        return OpenOutcome::Unreadable;
    // The probe may have moved the read position; the movie or reader below has to start at the
    // first byte.
    buffer->seek(0);
    // GIF goes through QMovie so that animations run. The first frame is decoded here as a test,
    // because a file with a valid header can still hold no usable picture.
    if (format == "gif") {
        movie_ = new QMovie(buffer, format, this);
        if (!movie_->isValid() || !movie_->jumpToFrame(0) || movie_->currentImage().isNull())
            return OpenOutcome::Unreadable;
        QKImage1->setMovie(movie_);
        movie_->start();
    } else {
        QImageReader reader(buffer, format);
        QImage image;
        if (!reader.read(&image) || image.isNull())
            return OpenOutcome::Unreadable;
        QKImage1->setPixmap(QPixmap::fromImage(image));
    }
    QKImage1->show();
    return OpenOutcome::Shown;
}

OpenOutcome Tglimmo::TextView() {
    const auto file = ReadFilePrefix(path_);
    if (!file)
        return OpenOutcome::Unreadable;
    // The slider is offered by extension, whereas the parser below is chosen by content. A plain
    // text named .RTF is therefore shown as text without a slider.
    if (extension_ != ".RTF") {
        // setRange pulls a value outside the range to its nearest end: a slider left at 100 by the
        // workbook view goes to 20 here and then to 8.
        TrackBar->setRange(4, 20);
        TrackBar->setValue(8);
        TrackBar->show();
        lbl_zoom->show();
    }
    if (LooksLikeRtf(file->Bytes)) {
        ReadRtf(file->Bytes, *QKRich1->document());
    } else {
        QKRich1->setPlainText(DecodeText(file->Bytes));
        // Called directly because setValue sends no signal when the slider already stood at 8, and
        // the earlier signals came before this text was in place.
        if (extension_ != ".RTF")
            TrackBarChange(TrackBar->value());
    }
    QKRich1->moveCursor(QTextCursor::Start);
    if (file->Truncated)
        ShowNotice(TruncatedNote(language_));
    QKRich1->show();
    return OpenOutcome::Shown;
}

// Chooses the view from the extension and the first 64 KB. The order matters: kinds with a clear
// mark (PDF, SVG, OLE container) are tested first, then web pages, and what remains is shown as
// text unless it holds a zero byte. The chosen view reads the file again by its path, so the short
// head does not shorten what is shown.
OpenOutcome Tglimmo::BrowserView() {
    const auto head = ReadFilePrefix(path_, 64 * 1024);
    if (!head)
        return OpenOutcome::Unreadable;
    // The engine of the other platform chose by extension and content; here each kind has its view.
    const QMimeType mime = QMimeDatabase().mimeTypeForData(head->Bytes);
    if (extension_ == ".PDF" || head->Bytes.startsWith("%PDF"))
        return PdfView();
    if (extension_ == ".SVG" || mime.inherits(QStringLiteral("image/svg+xml")))
        return SvgView();
    // A container that freexl cannot open as a workbook counts as unreadable; no other view is
    // tried.
    if (IsOleContainer(head->Bytes))
        return ShowWorkbook(path_) ? OpenOutcome::Shown : OpenOutcome::Unreadable;
    const bool webPage = extension_ == ".HTM" || extension_ == ".HTML" || extension_ == ".PHTML";
    if (webPage || mime.inherits(QStringLiteral("text/html")) || mime.inherits(QStringLiteral("application/xhtml+xml")))
        return WebPageView();
    if (LooksBinary(head->Bytes))
        return OpenOutcome::Unreadable;
    return PlainTextInPanel();
}

OpenOutcome Tglimmo::PdfView() {
    pdf_ = new QPdfDocument(this);
    // A document that loads without error but has no pages is refused too, as it would give an
    // empty view.
    if (pdf_->load(DecodedPath(path_)) != QPdfDocument::Error::None || pdf_->pageCount() < 1)
        return OpenOutcome::Unreadable;
    auto* view = new QPdfView(Panel1);
    view->setObjectName(QStringLiteral("pdfview"));
    view->setGeometry(Panel1->rect());
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // The view does not take ownership of the document. pdf_ is a child of the window, the view a
    // child of Panel1, so the two have separate owners.
    view->setDocument(pdf_);
    pdfview = view;
    ShowOnPanel(pdfview);
    return OpenOutcome::Shown;
}

OpenOutcome Tglimmo::SvgView() {
    const auto file = ReadFilePrefix(path_);
    // The XML has to be complete to be parsed, so a file beyond the reading limit is refused,
    // unlike text, which is shown up to the cut.
    if (!file || file->Truncated)
        return file ? OpenOutcome::TooLarge : OpenOutcome::Unreadable;
    auto* view = new QSvgWidget(Panel1);
    view->setObjectName(QStringLiteral("svgview"));
    view->load(file->Bytes);
    if (!view->renderer()->isValid()) {
        // The widget is already a child of Panel1 and svgview does not point to it yet, so it has
        // to be removed here.
        delete view;
        return OpenOutcome::Unreadable;
    }
    view->renderer()->setAspectRatioMode(Qt::KeepAspectRatio);
    QSize size = view->renderer()->defaultSize();
    // A drawing without a usable size of its own is fitted as if it were as large as the panel.
    if (!size.isValid() || !ShowsOneToOne(size, Panel1->size()))
        size = FittedSize(size.isValid() ? size : Panel1->size(), Panel1->size());
    // Half of the space left over goes to each side: a drawing 200 wide in a panel 600 wide starts
    // at x = 200.
    view->setGeometry((Panel1->width() - size.width()) / 2, (Panel1->height() - size.height()) / 2, size.width(),
                      size.height());
    svgview = view;
    ShowOnPanel(svgview);
    return OpenOutcome::Shown;
}

OpenOutcome Tglimmo::WebPageView() {
    // A host that did not share its graphics contexts before its application existed would be
    // taken down by the web engine: the page is then shown as its text.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        return PlainTextInPanel();
    // The web view is made for the first page and then reused; its geometry is set each time to
    // match the panel.
    if (!browser) {
        browser = new InertWebView(Panel1);
        browser->setObjectName(QStringLiteral("browser"));
    }
    browser->setGeometry(Panel1->rect());
    browser->ShowFile(FileUrl(path_));
    ShowOnPanel(browser);
    return OpenOutcome::Shown;
}

// Serves both text files of the browser kind and web pages that the engine may not show; the
// latter appear as their source.
OpenOutcome Tglimmo::PlainTextInPanel() {
    const auto file = ReadFilePrefix(path_);
    if (!file)
        return OpenOutcome::Unreadable;
    if (!textpanel) {
        textpanel = new QPlainTextEdit(Panel1);
        textpanel->setObjectName(QStringLiteral("textpanel"));
        textpanel->setReadOnly(true);
        textpanel->setLineWrapMode(QPlainTextEdit::NoWrap);
        QFont mono(QStringLiteral("Courier New"), 10);
        mono.setStyleHint(QFont::Monospace);
        textpanel->setFont(mono);
        textpanel->setGeometry(Panel1->rect());
    }
    textpanel->setPlainText(DecodeText(file->Bytes));
    if (file->Truncated)
        ShowNotice(TruncatedNote(language_));
    ShowOnPanel(textpanel);
    return OpenOutcome::Shown;
}

OpenOutcome Tglimmo::MediaView() {
    // Reading one byte shows whether the file can be opened at all, before a player is made for
    // it.
    if (!ReadFilePrefix(path_, 1))
        return OpenOutcome::NotSupported;
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    const bool audioOnly = extension_ == ".MP3" || extension_ == ".WAV" || extension_ == ".MID";
    // Sound files get no video surface. For the others it is connected before the source is set.
    if (!audioOnly) {
        video = new QVideoWidget(Panel1);
        video->setObjectName(QStringLiteral("video"));
        video->setGeometry(Panel1->rect());
        player_->setVideoOutput(video);
        ShowOnPanel(video);
    }
    if (extension_ == ".MP3")
        ShowMp3Tags(path_);

    // The player answers later than the call: the window is decided once it has loaded or refused.
    QEventLoop wait;
    bool loaded = false;
    const auto settle = [&](bool ok) {
        loaded = ok;
        wait.quit();
    };
    // The loop is the context object of these connections and of the timer below. They end with it
    // when the method returns, so no late signal can reach the captured local variables.
    connect(player_, &QMediaPlayer::mediaStatusChanged, &wait, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            settle(true);
        else if (status == QMediaPlayer::InvalidMedia)
            settle(false);
    });
    connect(player_, &QMediaPlayer::errorOccurred, &wait, [&] { settle(false); });
    QTimer::singleShot(MediaLoadTimeoutMs, &wait, [&] { settle(false); });
    player_->setSource(FileUrl(path_));
    // The status is checked before waiting, because quit() has no effect on a loop that is not yet
    // running: an answer given within setSource would otherwise be missed until the timeout.
    if (player_->mediaStatus() == QMediaPlayer::LoadedMedia)
        loaded = true;
    else if (player_->mediaStatus() != QMediaPlayer::InvalidMedia && player_->error() == QMediaPlayer::NoError)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    // Covers refusal and timeout, and also an error reported after a successful load.
    if (!loaded || player_->error() != QMediaPlayer::NoError) {
        player_->stop();
        return OpenOutcome::NotSupported;
    }

    // The gauge counts whole seconds: a length of 61500 ms gives a maximum of 61. A negative
    // length counts as 0.
    const auto showLength = [this](qint64 length) {
        gauge->setMaximum(static_cast<int>(std::max<qint64>(0, length / 1000)));
        lbl_total->setText(QString::fromStdString(FormatPlayTime(length)));
    };
    connect(player_, &QMediaPlayer::durationChanged, this, showLength);
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &Tglimmo::mplayerNotify);
    // The player is the receiver, so these connections disappear with it and the buttons do not
    // drive an earlier player.
    connect(bu_play, &QToolButton::clicked, player_, &QMediaPlayer::play);
    connect(bu_pause, &QToolButton::clicked, player_, &QMediaPlayer::pause);
    connect(bu_stop, &QToolButton::clicked, player_, &QMediaPlayer::stop);
    // The duration may have been reported during loading, before the connection above existed, so
    // it is fetched once here.
    showLength(player_->duration());
    lbl_position->setText(QStringLiteral("00:00:00"));
    gauge->setValue(static_cast<int>(player_->position() / 1000));
    gauge->show();
    lbl_position->show();
    lbl_total->show();
    mplayer->show();
    Timer1->start();
    player_->play();
    // Called directly as well, so that the handler runs even if play() has not yet led to a change
    // of state.
    mplayerNotify();
    return OpenOutcome::Shown;
}

OpenOutcome Tglimmo::WorkbookView() { return ShowWorkbook(path_) ? OpenOutcome::Shown : OpenOutcome::Unreadable; }

// Opens the new workbook in a local variable first, so a failure leaves the current workbook,
// model and tabs as they were.
bool Tglimmo::ShowWorkbook(const std::string& path) {
    auto workbook = std::make_unique<Workbook>();
    if (!workbook->Open(path))
        return false;
    // The model holds a reference to the workbook. It is taken from the table and deleted before
    // workbook_ is replaced, or it would refer to a destroyed object.
    if (workbookModel_)
        data->setModel(nullptr);
    delete workbookModel_;
    workbookModel_ = nullptr;
    workbook_ = std::move(workbook);
    // The widths are stored by sheet number and would otherwise be applied to the sheets of the
    // new workbook.
    sheetColumnWidths_.clear();
    {
        // Removing and adding tabs changes the current index. Signals are blocked because there is
        // no model at this point.
        const QSignalBlocker quiet(TabControl);
        while (TabControl->count() > 0)
            TabControl->removeTab(0);
        for (int i = 0; i < workbook_->SheetCount(); ++i)
            TabControl->addTab(workbook_->SheetName(i));
        TabControl->setCurrentIndex(0);
    }
    // The model takes its row and column counts from the active sheet, so the sheet is selected
    // before the table asks for them.
    workbook_->SelectSheet(0);
    workbookModel_ = new WorkbookModel(*workbook_, this);
    data->setModel(workbookModel_);
    data->verticalHeader()->setMinimumWidth(48);
    for (int c = 0; c < workbookModel_->columnCount(); ++c)
        data->setColumnWidth(c, 220);
    TabControl->show();
    data->show();
    // The range differs from that of the text view: a slider left at 8 there is pulled to 10 and
    // then set to 100.
    TrackBar->setRange(10, 400);
    TrackBar->setValue(100);
    TrackBar->show();
    lbl_zoom->show();
    return true;
}

OpenOutcome Tglimmo::SourceView() {
    const auto file = ReadFilePrefix(path_);
    if (!file)
        return OpenOutcome::Unreadable;
    srcmemo->setPlainText(DecodeText(file->Bytes));
    // An extension without rules yields null, and the text stays unstyled.
    if (const StylerRules* rules = StylerForExtension(extension_))
        styler_ = new SourceStyler(*rules, srcmemo->document());
    if (file->Truncated)
        ShowNotice(TruncatedNote(language_));
    ShowOnPanel(srcmemo);
    return OpenOutcome::Shown;
}

}  // namespace pellucor
