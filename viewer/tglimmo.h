#pragma once
#include <QDialog>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "viewer/dispatch.h"

class QAudioOutput;
class QFrame;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QMovie;
class QPdfDocument;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabBar;
class QTableView;
class QTextEdit;
class QTimer;
class QToolButton;
class QVideoWidget;

namespace tf {
class DesktopShell;
}

namespace pellucor {

class InertWebView;
class ViewerMessages;
class SourceMemo;
class SourceStyler;
class Workbook;
class WorkbookModel;

// What setting up the view for a file came to.
enum class OpenOutcome { Shown, NotSupported, Unreadable, TooLarge };

// The viewer window: one file, in the view its extension chooses.
class Tglimmo final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tglimmo)

public:
    // The picture view's area: a picture within it is shown 1:1.
    static constexpr QSize PictureArea{633, 385};
    // How long a media file may take to load before it counts as not playable.
    static constexpr int MediaLoadTimeoutMs = 15000;

    // Language 1 German, any other English; HostFolder (with "/") holds the help files.
    Tglimmo(int language, ViewerMessages& messages, tf::DesktopShell& shell, std::string hostFolder,
            QWidget* parent = nullptr);
    ~Tglimmo() override;

    // Chooses the view by the extension of Path and sets it up. A media file is decided once the
    // player has loaded it or refused it.
    OpenOutcome Open(const std::string& path);
    // The message for an outcome other than Shown.
    void ShowRefusal(OpenOutcome outcome);

    // "hh:mm:ss" with at least two digits each (100 hours: "100:00:00"); empty for a negative time.
    static std::string FormatPlayTime(int64_t milliseconds);

    void HideAllViews();
    void ShowMp3Tags(const std::string& path);
    bool ShowWorkbook(const std::string& path);

    ViewKind View() const { return view_; }
    std::string HelpFile() const;

    // Handlers.
    void FormKeyDown(int key);
    void bucloseClick();
    void BuhelpClick();
    void sPanel1Resize();
    void TabControlChange(int index);
    void TrackBarChange(int position);
    void Timer1Timer();
    void mplayerNotify();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ApplyTexts();
    void StopPlayer();
    void ShowNotice(const QString& text);
    // Shows View, a control on Panel1, with the panel.
    void ShowOnPanel(QWidget* view);

    OpenOutcome PictureView();
    OpenOutcome ImageView();
    OpenOutcome TextView();
    OpenOutcome BrowserView();
    OpenOutcome MediaView();
    OpenOutcome WorkbookView();
    OpenOutcome SourceView();
    OpenOutcome PdfView();
    OpenOutcome SvgView();
    OpenOutcome WebPageView();
    OpenOutcome PlainTextInPanel();

    int language_;
    ViewerMessages& messages_;
    tf::DesktopShell& shell_;
    std::string hostFolder_;
    std::string path_;
    std::string extension_;
    ViewKind view_ = ViewKind::None;

    QFrame* sPanel1 = nullptr;
    QLabel* lbl_filename = nullptr;
    QFrame* sBevel1 = nullptr;
    QLabel* QKImage1 = nullptr;
    QTextEdit* QKRich1 = nullptr;
    QTabBar* TabControl = nullptr;
    QTableView* data = nullptr;
    QFrame* Panel1 = nullptr;
    InertWebView* browser = nullptr;  // made when a web page is shown
    QLabel* Image3 = nullptr;
    SourceMemo* srcmemo = nullptr;
    QPlainTextEdit* textpanel = nullptr;  // XML and other text of the web view
    QWidget* pdfview = nullptr;
    QWidget* svgview = nullptr;
    QVideoWidget* video = nullptr;
    QWidget* mplayer = nullptr;
    QToolButton* bu_play = nullptr;
    QToolButton* bu_pause = nullptr;
    QToolButton* bu_stop = nullptr;
    QProgressBar* gauge = nullptr;
    QLabel* lbl_position = nullptr;
    QLabel* lbl_total = nullptr;
    QLabel* lbl_notice = nullptr;
    QSlider* TrackBar = nullptr;
    QLabel* lbl_zoom = nullptr;
    std::vector<QLabel*> tagLabels_;
    QLineEdit* edit_titel = nullptr;
    QLineEdit* edit_Artist = nullptr;
    QLineEdit* edit_album = nullptr;
    QLineEdit* edit_jahr = nullptr;
    QLineEdit* edit_kommentar = nullptr;
    QLineEdit* edit_genre = nullptr;
    QPushButton* Buhelp = nullptr;
    QPushButton* buclose = nullptr;
    QTimer* Timer1 = nullptr;

    std::unique_ptr<Workbook> workbook_;
    WorkbookModel* workbookModel_ = nullptr;
    std::map<int, std::vector<int>> sheetColumnWidths_;  // what the user set, per sheet
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QMovie* movie_ = nullptr;
    QPdfDocument* pdf_ = nullptr;
    SourceStyler* styler_ = nullptr;
    QFont baseGridFont_;
};

}  // namespace pellucor
