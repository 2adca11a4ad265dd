/*
 * Builds small windows whose controls carry object names, gives each a translator with German and
 * English texts, and checks that switching the active language rewrites them. The active language
 * is shared state: one call to SetActiveLanguage reaches each living window, and a destroyed
 * window must drop out. Message boxes take their caption and text from the same language. The
 * tests set German again when they are done, since the setting outlives them.
 */
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "support/fake_message_service.h"
#include "services/gui/window_translator.h"
#include "services/language.h"

namespace tf {
namespace {

// A small window with one control of each kind that carries a caption.
struct Window {
    // Stays the first member, because the initializers below pass its address as the parent. As
    // parent it also deletes those controls.
    QWidget form;
    QPushButton* button = new QPushButton(QStringLiteral("design"), &form);
    QLabel* label = new QLabel(&form);
    QGroupBox* group = new QGroupBox(&form);
    QTabWidget* tabs = new QTabWidget(&form);
    // Has no parent yet; addTab() in the constructor hands it to the tab widget.
    QWidget* page = new QWidget;
    QMenuBar* bar = new QMenuBar(&form);
    // Depends on bar, as action depends on menu, so these members have to keep their order.
    QMenu* menu = bar->addMenu(QStringLiteral("design"));
    QAction* action = menu->addAction(QStringLiteral("design"));
    WindowTranslator* lang = nullptr;

    explicit Window(const std::string& title) {
        // The captions below are matched to the controls by these names, so the names must be in
        // place before Apply() runs.
        form.setObjectName(QStringLiteral("TJobForm"));
        button->setObjectName(QStringLiteral("BuStart"));
        label->setObjectName(QStringLiteral("lbl_description"));
        group->setObjectName(QStringLiteral("grp_jobs"));
        page->setObjectName(QStringLiteral("Tab_Dialogs"));
        tabs->addTab(page, QStringLiteral("design"));
        menu->setObjectName(QStringLiteral("mn_file"));
        action->setObjectName(QStringLiteral("mn_saveas"));
        WindowTexts texts;
        // The entry for no_such_control matches nothing in the window, and Apply() has to pass
        // over it without harm to the others.
        texts.Caption("TJobForm", title + " DE", title + " EN")
            .Caption("BuStart", "Suchen!", "Search!")
            .Caption("lbl_description", "Aktueller Job:", "Current Job:")
            .Caption("grp_jobs", "Job-Verwaltung:", "Job Administration:")
            .Caption("Tab_Dialogs", "Dialoge", "Dialogs")
            .Caption("mn_file", "Datei", "File")
            .Caption("mn_saveas", "Speichern unter...", "Save as...")
            .Caption("no_such_control", "x", "y")
            .Hint("BuStart", "Suche starten", "Start the search")
            .Ids(79, "Suche beenden?", "End the search?");
        lang = new WindowTranslator(&form, std::move(texts));
        lang->Apply();
    }

    std::vector<QString> Shown() const {
        // The order here is the order of the expected lists: title, button, label, group, tab,
        // menu, action, tool tip. The tab's caption is read from the tab widget, since the page
        // itself does not hold it.
        return {form.windowTitle(), button->text(),   label->text(),    group->title(),
                tabs->tabText(0),   menu->title(),    action->text(),   button->toolTip()};
    }
};

std::vector<QString> Q(std::initializer_list<const char*> texts) {
    std::vector<QString> out;
    for (const char* t : texts)
        out.push_back(QString::fromUtf8(t));
    return out;
}

TEST(WindowTranslator, OneSwitchChangesTheTextsOfEveryWindow) {
    // Set before the windows are built, because their constructor already applies the language
    // active at that time.
    SetActiveLanguage(LangGerman);
    Window job("Job"), prefs("Pref");
    EXPECT_EQ(job.Shown(), Q({"Job DE", "Suchen!", "Aktueller Job:", "Job-Verwaltung:", "Dialoge", "Datei",
                              "Speichern unter...", "Suche starten"}));
    // Neither window gets a call to Apply() here; the switch alone has to reach both.
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(job.Shown(), Q({"Job EN", "Search!", "Current Job:", "Job Administration:", "Dialogs", "File",
                              "Save as...", "Start the search"}));
    EXPECT_EQ(prefs.form.windowTitle(), QStringLiteral("Pref EN"));
    EXPECT_EQ(job.lang->Language(), LangEnglish);
    EXPECT_EQ(job.lang->Ids(79), "End the search?");
    SetActiveLanguage(LangGerman);
    EXPECT_EQ(prefs.form.windowTitle(), QStringLiteral("Pref DE"));
    // The text stored under the number 79 is also found by the name IDS_79.
    EXPECT_EQ(job.lang->GetText("IDS_79"), "Suche beenden?");
}

TEST(WindowTranslator, AWindowGoneNoLongerListens) {
    // Lives outside the block, because the lambda holds a reference to it and the window must be
    // gone before the second switch.
    int applied = 0;
    {
        Window job("Job");
        // Connected after the constructor has applied the texts, so only the switch to English is
        // counted and the result is 1.
        QObject::connect(job.lang, &WindowTranslator::languageApplied, [&](int) { ++applied; });
        SetActiveLanguage(LangEnglish);
    }
    SetActiveLanguage(LangGerman);  // must not reach the destroyed window
    EXPECT_EQ(applied, 1);
}

TEST(WindowTranslator, MessageBoxesAreTranslated) {
    Window job("Job");
    test::FakeMessageService fake;
    job.lang->SetMessageService(&fake);
    // The answer has to be queued before MessageDlg asks for it.
    fake.Script({mrNo});
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(job.lang->MessageDlg(job.lang->Ids(79), MsgKind::Confirmation, MsgButton::Yes | MsgButton::No), mrNo);
    // Put back before the ASSERT, which may leave the test early. The recorded box keeps the
    // English text it was shown with.
    SetActiveLanguage(LangGerman);
    ASSERT_EQ(fake.Boxes().size(), 1u);
    // No caption was passed in; it follows from the kind Confirmation and the active language.
    EXPECT_EQ(fake.Boxes()[0].Caption, "Confirm");
    EXPECT_EQ(fake.Boxes()[0].Text, "End the search?");
}

}  // namespace
}  // namespace tf
