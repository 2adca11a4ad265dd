/*
 * Opens sample files in a Tglimmo window and checks which view appears, what it shows and what is
 * said on refusal. Open picks the view by the extension and returns an outcome; a separate call of
 * ShowRefusal puts the notice into the fixture's recorder. Only the key test shows its window, so
 * the tests ask isHidden, which tells the window's own choice, where isVisible would be false for
 * every control. The styler and the web view's filters are also tested directly, without a viewer
 * window.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabBar>
#include <QTableView>
#include <QKeyEvent>
#include <QMovie>
#include <QPushButton>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QTextEdit>
#include <QWebEngineView>
#include <set>
#include <string>

#include "viewer/inert_web_view.h"
#include "viewer/source_styler.h"
#include "viewer/tglimmo.h"
#include "viewer_fakes.h"

namespace pellucor {
namespace {

// Writes a picture of one half-transparent colour and returns its path. The alpha of 128 gives the
// opaque-bitmap check something to catch in formats that keep alpha, such as PNG. A failed save is
// only an EXPECT, because ASSERT cannot be used in a function that returns a value.
std::string SavePicture(const tf::test::TempDir& dir, const std::string& name, QSize size, const char* format) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30, 128));
    const std::string path = dir.folder() + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path), format));
    return path;
}

// Delivers a key press at once, so its effect can be checked on the next line. The event may live
// on the stack because sendEvent does not take it over, as postEvent would.
void KeyClick(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

class ViewerWindow : public test::ViewerWindowTest {};

TEST_F(ViewerWindow, CaptionsFollowTheLanguage) {
    for (int language : {1, 2}) {
        auto w = Window(language);
        EXPECT_EQ(w->size(), QSize(649, 460));
        EXPECT_EQ(w->windowTitle(), language == 1 ? QStringLiteral("Blicklon von Morvantis Software")
                                                  : QStringLiteral("Glancely by Morvantis Software"));
        EXPECT_EQ(Child<QPushButton>(*w, "buclose")->text(),
                  language == 1 ? QString::fromUtf8("Schließen (ESC)") : QStringLiteral("Close"));
        EXPECT_EQ(Child<QLabel>(*w, "lbl_mp3_artist")->text(),
                  language == 1 ? QString::fromUtf8("Künstler:") : QStringLiteral("Artist:"));
    }
}

TEST_F(ViewerWindow, PicturesAreShownOneToOneUpToTheAreaAndShrunkBeyond) {
    // The area is 633 x 385; what exceeds it on either side is shrunk with its proportions kept
    // and fractions dropped. 634 x 385 gives a height of 385 * 633 / 634 = 384.4, so 384; 633 x
    // 386 gives a width of 633 * 385 / 386 = 631.4, so 631; 1266 x 385 is halved to 633 x 192.5,
    // so 192. The small picture is not enlarged.
    const struct {
        const char* name;
        QSize size;
        const char* format;
        QSize shown;
    } cases[] = {
        {"exact.png", {633, 385}, "png", {633, 385}},
        {"wider.bmp", {634, 385}, "bmp", {633, 384}},
        {"higher.jpg", {633, 386}, "jpeg", {631, 385}},
        {"large.png", {1266, 385}, "png", {633, 192}},
        {"small.tif", {20, 10}, "tiff", {20, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Window();
        ASSERT_EQ(w->Open(SavePicture(dir, c.name, c.size, c.format)), OpenOutcome::Shown);
        EXPECT_EQ(w->View(), ViewKind::Picture);
        const QLabel* image3 = Child<QLabel>(*w, "Image3");
        EXPECT_FALSE(image3->isHidden());
        EXPECT_EQ(image3->pixmap().size(), c.shown);
        EXPECT_EQ(image3->alignment(), Qt::AlignCenter);
        EXPECT_FALSE(image3->pixmap().hasAlphaChannel());  // drawn onto an opaque bitmap
    }
}

// The names of the controls on Parent that are not hidden.
std::set<std::string> ShownOn(Tglimmo& w, const char* parent) {
    std::set<std::string> shown;
    const QWidget* on = w.findChild<QWidget*>(QLatin1String(parent));
    for (const QWidget* c : on->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden())
            shown.insert(c->objectName().toStdString());
    return shown;
}

TEST_F(ViewerWindow, EachViewShowsOnlyItsOwnControlsBesideTheFileNameAndTheButtons) {
    using Names = std::set<std::string>;
    // The frame stays in every view tested here. The helper below takes its own copy of the extra
    // names and adds the frame, so an expectation lists only what its view adds. Whole sets are
    // compared, so a control left over fails the test just as a missing one does.
    const Names frame = {"lbl_filename", "sBevel1", "Buhelp", "buclose"};
    const auto with = [&frame](Names more) {
        more.insert(frame.begin(), frame.end());
        return more;
    };
    const struct {
        const char* name;
        std::string content;
        Names window;
        Names panel;
    } cases[] = {
        {"notes.txt", "text", with({"QKRich1", "TrackBar", "lbl_zoom"}), {}},
        {"letter.rtf", R"({\rtf1 Dear reader})", with({"QKRich1"}), {}},
        {"unit.pas", "begin end.", with({"Panel1"}), {"srcmemo"}},
        {"page.xml", "<?xml version=\"1.0\"?><a/>", with({"Panel1"}), {"textpanel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Window();
        ASSERT_EQ(w->Open(dir.write(c.name, c.content)), OpenOutcome::Shown);
        EXPECT_EQ(ShownOn(*w, "sPanel1"), c.window);
        EXPECT_EQ(ShownOn(*w, "Panel1"), c.panel);
    }
    auto w = Window();
    ASSERT_EQ(w->Open(SavePicture(dir, "red.png", {20, 10}, "png")), OpenOutcome::Shown);
    EXPECT_EQ(ShownOn(*w, "sPanel1"), with({"Panel1"}));
    EXPECT_EQ(ShownOn(*w, "Panel1"), Names{"Image3"});
}

TEST_F(ViewerWindow, PicturesQtLacksComeThroughGraphicsMagickAndNoDecoderMeansNotSupported) {
    // A PCX written by hand: 2 x 1 pixels, 8 bits, one plane, with a 256-colour palette.
    QByteArray pcx(128, '\0');
    pcx[0] = 10; pcx[1] = 5; pcx[2] = 1; pcx[3] = 8;
    // xmax is the last column counted from 0, so 1 makes the picture two pixels wide; the last row
    // stays 0 for a height of one. That is the 2 x 1 expected below.
    pcx[8] = 1;  // xmax
    pcx[65] = 1; pcx[66] = 2;  // planes, bytes per line
    pcx.append("\x01\x02", 2);
    pcx.append('\x0C');
    QByteArray palette(768, '\0');
    palette[3] = static_cast<char>(255);
    palette[7] = static_cast<char>(255);
    pcx.append(palette);
    auto w = Window();
    ASSERT_EQ(w->Open(dir.write("two.pcx", pcx.toStdString())), OpenOutcome::Shown);
    EXPECT_EQ(Child<QLabel>(*w, "Image3")->pixmap().size(), QSize(2, 1));

    // No decoder for Paintshop Pro pictures here, and PostScript is never interpreted.
    for (const char* name : {"x.psp", "x.eps"}) {
        // Both extensions are in the picture list, so it is the picture view that refuses them,
        // not the dispatch that finds no view. Language 1 gives the German text checked below.
        auto v = Window(1);
        EXPECT_EQ(v->Open(dir.write(name, "%!PS-Adobe-3.0 EPSF-3.0\n")), OpenOutcome::NotSupported);
        v->ShowRefusal(OpenOutcome::NotSupported);
    }
    ASSERT_EQ(messages.notices.size(), 2u);
    EXPECT_EQ(messages.notices[1].Text, QString::fromUtf8("EPS-Format wird nicht unterstützt oder der Codec ist "
                                                          "unbekannt,\r\nbitte benutzen Sie ein externes Programm."));
    EXPECT_EQ(messages.notices[1].Kind, NoticeKind::Information);
}

TEST_F(ViewerWindow, TheFormatComesFromTheExtensionNotFromTheContent) {
    // A PNG named .pcx must not reach the PNG decoder, nor any coder the content could choose.
    auto w = Window();
    const std::string png = SavePicture(dir, "real.png", {4, 4}, "png");
    std::filesystem::copy_file(png, dir.folder() + "fake.pcx");
    // Unreadable, not NotSupported: a PCX decoder is there, as the test above shows, but it finds
    // no PCX in these bytes.
    EXPECT_EQ(w->Open(dir.folder() + "fake.pcx"), OpenOutcome::Unreadable);
}

TEST_F(ViewerWindow, DamagedOrMissingFilesGiveAMessageInsteadOfNoWindow) {
    // "broken.foo." has the extension ".", which ChooseView finds at the start of the image view's
    // list, so it is tried as a picture and ends as Unreadable instead of NotSupported.
    const struct {
        const char* name;
        const char* content;
    } cases[] = {{"broken.png", "not a picture"}, {"broken.gif", "GIF89a"}, {"broken.xls", "not a workbook"},
                 {"broken.pdf", "%PDF-1.4 nothing"}, {"broken.svg", "<svg"}, {"broken.foo.", "no picture"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Window(2);
        const std::string path = dir.write(c.name, c.content);
        ASSERT_EQ(w->Open(path), OpenOutcome::Unreadable);
        w->ShowRefusal(OpenOutcome::Unreadable);
        ASSERT_FALSE(messages.notices.empty());
        EXPECT_EQ(messages.notices.back().Kind, NoticeKind::Error);
        // Notices of earlier cases stay in the recorder; the path at the end of the text proves
        // that the last one belongs to this case.
        EXPECT_TRUE(messages.notices.back().Text.endsWith(QString::fromStdString(path)));
    }
    auto w = Window(2);
    EXPECT_EQ(w->Open(dir.folder() + "gone.txt"), OpenOutcome::Unreadable);
    EXPECT_EQ(w->Open(dir.folder()), OpenOutcome::NotSupported);  // a folder has no extension
}

TEST_F(ViewerWindow, TextStartsAtEightPointsWithTheSliderAndRtfWithout) {
    auto w = Window();
    // The literal is split before the "e" because a hex escape takes every hex digit that follows:
    // \x9Fe would be read as one number too large for a char.
    const std::string path = dir.write("Notes.TXT", "Zeile eins\nGr\xC3\xB6\xC3\x9F" "e\n");
    ASSERT_EQ(w->Open(path), OpenOutcome::Shown);
    auto* rich = Child<QTextEdit>(*w, "QKRich1");
    auto* slider = Child<QSlider>(*w, "TrackBar");
    EXPECT_FALSE(rich->isHidden());
    EXPECT_EQ(rich->toPlainText(), QString::fromUtf8("Zeile eins\nGröße\n"));
    EXPECT_FALSE(slider->isHidden());
    EXPECT_FALSE(Child<QLabel>(*w, "lbl_zoom")->isHidden());
    EXPECT_EQ(slider->minimum(), 4);
    EXPECT_EQ(slider->maximum(), 20);
    EXPECT_EQ(slider->value(), 8);
    EXPECT_EQ(rich->document()->defaultFont().pointSize(), 8);
    slider->setValue(14);
    EXPECT_EQ(rich->document()->defaultFont().pointSize(), 14);
    // Opened by its real name; only the label shows it in lower case.
    EXPECT_EQ(Child<QLabel>(*w, "lbl_filename")->text(), QString::fromStdString(path).toLower());

    auto r = Window();
    // The braces and \b vanish from the plain text and \par becomes the line break, which shows
    // that the file was parsed as RTF and not shown as source.
    ASSERT_EQ(r->Open(dir.write("letter.rtf", R"({\rtf1 Dear {\b reader}\par bye})")), OpenOutcome::Shown);
    EXPECT_TRUE(Child<QSlider>(*r, "TrackBar")->isHidden());
    EXPECT_EQ(Child<QTextEdit>(*r, "QKRich1")->toPlainText(), QStringLiteral("Dear reader\nbye"));
}

TEST_F(ViewerWindow, AHugeTextIsReadOnlyInItsBeginningAndSaysSo) {
    auto w = Window(2);
    // Ten bytes more than the 8 * 1024 * 1024 = 8388608 that are read. One-byte letters make the
    // number of characters equal the number of bytes, so the size of the shown text tells where
    // reading stopped.
    std::string big(8 * 1024 * 1024 + 10, 'a');
    ASSERT_EQ(w->Open(dir.write("big.log", big)), OpenOutcome::Shown);
    EXPECT_EQ(Child<QTextEdit>(*w, "QKRich1")->toPlainText().size(), 8 * 1024 * 1024);
    const QLabel* notice = Child<QLabel>(*w, "lbl_notice");
    EXPECT_FALSE(notice->isHidden());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("8 MB")));
}

TEST_F(ViewerWindow, TheWorkbookHasATabPerSheetAndTheZoomSlider) {
    auto w = Window();
    ASSERT_EQ(w->Open(tf::test::SourceDir() + "/tests/viewer/data/two_sheets.xls"), OpenOutcome::Shown);
    auto* tabs = Child<QTabBar>(*w, "TabControl");
    auto* grid = Child<QTableView>(*w, "data");
    auto* slider = Child<QSlider>(*w, "TrackBar");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Erste"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Zweite"));
    EXPECT_FALSE(grid->isHidden());
    // Model indexes count from 0 with the row first: (0, 1) is cell B1, and (3, 2) on the second
    // sheet is C4, as its text says.
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QString::fromUtf8("Größe"));
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("1234"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    EXPECT_EQ(grid->columnWidth(0), 220);
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 400);
    EXPECT_EQ(slider->value(), 100);

    grid->setColumnWidth(0, 77);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(grid->model()->index(3, 2).data().toString(), QStringLiteral("C4"));
    EXPECT_EQ(grid->model()->rowCount(), 4);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(grid->columnWidth(0), 77);  // the width set stays with its sheet
    // Zoom starts again from the default width and drops the 77 set by hand: 220 * 200 / 100 =
    // 440, where scaling the set width would give 154.
    slider->setValue(200);
    EXPECT_EQ(grid->columnWidth(0), 440);
}

TEST_F(ViewerWindow, SourceTextGetsTheStylerOfItsExtension) {
    // The last two names have a source view but no styler: .bas is a full entry of the source
    // list, and ".PA" is found there as the leading part of ".PAS", which is enough for the view
    // but not for the Pascal styler.
    const struct {
        const char* name;
        const char* styler;
    } cases[] = {{"a.pas", "PAS_Style"}, {"a.~pa", "PAS_Style"}, {"b.js", "JS_Style"}, {"c.java", "JS_Style"},
                 {"d.css", "CSS_Style"}, {"e.bas", nullptr},     {"f.pa", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Window();
        ASSERT_EQ(w->Open(dir.write(c.name, "begin\n  x := 1; { note }\nend.\n")), OpenOutcome::Shown);
        auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("srcmemo"));
        EXPECT_FALSE(memo->isHidden());
        const auto* styler = memo->document()->findChild<SourceStyler*>();
        EXPECT_EQ(styler ? styler->Rules().Name : std::string("none"), c.styler ? c.styler : "none");
    }
}

TEST(SourceStyler, KeywordsCommentsStringsAndNumbersTakeTheirColours) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("begin x := 'a' + 12; { c\nstill } end"));
    SourceStyler styler(PAS_Style(), &doc);
    // A new highlighter leaves its first pass to the event loop, which does not run here; without
    // this call no formats would exist yet.
    styler.rehighlight();
    // The highlighter keeps its colours as extra formats in each block's layout, not in the
    // document's own character formats, so they are read from there. A column that no range covers
    // gives an invalid colour, which equals none of those expected.
    const auto colourAt = [&](int block, int column) {
        const QTextBlock b = doc.findBlockByNumber(block);
        for (const QTextLayout::FormatRange& r : b.layout()->formats())
            if (column >= r.start && column < r.start + r.length)
                return r.format.foreground().color();
        return QColor();
    };
    EXPECT_EQ(colourAt(0, 0), QColor(0x00, 0x80, 0x00));   // begin: a keyword, green
    EXPECT_EQ(colourAt(0, 11), QColor(0x00, 0x00, 0xFF));  // 'a': blue
    EXPECT_EQ(colourAt(0, 17), QColor(0xFF, 0x00, 0xFF));  // 12: fuchsia
    EXPECT_EQ(colourAt(0, 22), QColor(0x00, 0x00, 0x80));  // the comment, navy
    EXPECT_EQ(colourAt(1, 1), QColor(0x00, 0x00, 0x80));   // still inside it on the next line
    EXPECT_EQ(colourAt(1, 8), QColor(0x00, 0x80, 0x00));   // end
    EXPECT_EQ(colourAt(0, 7), QColor(0x00, 0x80, 0x80));   // ":" delimiter, teal
}

TEST_F(ViewerWindow, PdfSvgXmlAndWebPagesOpenInTheWebPanel) {
    const std::string pdf = dir.folder() + "doc.pdf";
    {
        // Leaving this block ends the painter first and the writer after it, which completes the
        // PDF on disk; opened earlier, the file would be unfinished.
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Seite eins"));
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Seite zwei"));
    }
    const struct {
        std::string path;
        const char* widget;
    } cases[] = {
        {pdf, "pdfview"},
        {dir.write("logo.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20"/></svg>)"), "svgview"},
        {dir.write("data.xml", "<?xml version=\"1.0\"?><root><a>1</a></root>"), "textpanel"},
        {dir.write("page.html", "<html><body><h1>Hallo</h1></body></html>"), "browser"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget);
        auto w = Window();
        ASSERT_EQ(w->Open(c.path), OpenOutcome::Shown);
        EXPECT_EQ(w->View(), ViewKind::Browser);
        EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("Panel1"))->isHidden());
        const QWidget* view = w->findChild<QWidget*>(QLatin1String(c.widget));
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->isHidden());
    }
}

TEST(InertWebView, OnlyLocalContentAndOnlyTheOneFile) {
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/data/page.html"));
    // Navigation is held to the opened file itself, where a part after "#" may differ so that
    // links within the page work; even another local file is refused. What the page loads is
    // judged apart: a local file or content carried in a data: address passes, a network address
    // does not.
    EXPECT_TRUE(OneFilePage::Accepts(file, file, true));
    EXPECT_TRUE(OneFilePage::Accepts(file, QUrl(QStringLiteral("file:///data/page.html#part")), true));
    EXPECT_FALSE(OneFilePage::Accepts(file, QUrl::fromLocalFile(QStringLiteral("/data/other.html")), true));
    EXPECT_FALSE(OneFilePage::Accepts(file, QUrl(QStringLiteral("https://example.org/")), true));
    EXPECT_FALSE(OneFilePage::Accepts(file, QUrl(QStringLiteral("https://example.org/frame")), false));
    EXPECT_TRUE(LocalOnlyInterceptor::Allowed(QUrl::fromLocalFile(QStringLiteral("/data/logo.png"))));
    EXPECT_TRUE(LocalOnlyInterceptor::Allowed(QUrl(QStringLiteral("data:image/png;base64,AA=="))));
    for (const char* remote : {"http://example.org/a.png", "https://example.org/", "ftp://example.org/x", "ws://h/"})
        EXPECT_FALSE(LocalOnlyInterceptor::Allowed(QUrl(QLatin1String(remote)))) << remote;

    InertWebView view(nullptr);
    const QWebEngineSettings* s = view.page()->profile()->settings();
    EXPECT_FALSE(s->testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_FALSE(s->testAttribute(QWebEngineSettings::PluginsEnabled));
    EXPECT_FALSE(s->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_TRUE(view.page()->profile()->isOffTheRecord());
}

TEST_F(ViewerWindow, KeysAndHelp) {
    auto w = Window(1);
    ASSERT_EQ(w->Open(dir.write("a.txt", "text")), OpenOutcome::Shown);
    // Shown for real, since the check after Esc that the window is no longer visible would
    // otherwise pass from the start.
    w->show();
    // F1 with no help file: the help message, in both languages at once.
    KeyClick(w->findChild<QWidget*>(QStringLiteral("QKRich1")), Qt::Key_F1);
    ASSERT_EQ(messages.notices.size(), 1u);
    EXPECT_TRUE(messages.notices[0].Text.contains(QString::fromStdString(dir.folder() + "view_de.hlp")));
    EXPECT_TRUE(shell.calls.empty());
    // With the file there, it opens by its full path.
    dir.write("view_de.hlp", "help");
    w->BuhelpClick();
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].target, dir.folder() + "view_de.hlp");
    // Esc reaches the window even from the focused text box, and closes it with OK.
    KeyClick(w->findChild<QWidget*>(QStringLiteral("QKRich1")), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // A QDialog's own handling of Esc would end as Rejected, so this result shows that the window
    // deals with the key itself.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(Window(2)->HelpFile(), dir.folder() + "view_us.hlp");
}

TEST_F(ViewerWindow, TheGifIsAnimatedAtItsOwnSizeTopLeft) {
    auto w = Window();
    // The smallest GIF: one pixel (Qt writes no GIF).
    const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    // The bytes contain zeros, so the length is given; from the pointer alone the string would
    // stop at the first one. The 1 taken off is the terminator that sizeof counts.
    ASSERT_EQ(w->Open(dir.write("still.gif", std::string(gif, sizeof gif - 1))), OpenOutcome::Shown);
    const QLabel* image = Child<QLabel>(*w, "QKImage1");
    EXPECT_FALSE(image->isHidden());
    ASSERT_NE(image->movie(), nullptr);
    EXPECT_EQ(image->movie()->currentImage().size(), QSize(1, 1));
    EXPECT_EQ(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace
}  // namespace pellucor
