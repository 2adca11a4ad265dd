/*
 * Builds the help menu from one table and registers the same table's texts for the window's
 * translator. Each row ties an object name, a help topic and two captions together, so a new row
 * shows up in the menu and in the translations at once. A chosen item ends in one of the two
 * callbacks.
 */
#include "services/gui/help_menu.h"

#include <QAction>
#include <QMenu>

#include "services/help.h"
#include "services/language.h"
#include "services/window_texts.h"

namespace tf {

namespace {

struct Item {
    const char* name;
    int32_t topic;  // 0: the FAQ page
    const char* german;
    const char* english;
};

constexpr Item Items[] = {
    {"mn_help_main", HelpTopicManual, "Haupthilfe lesen", "Display manual"},
    {"mn_help_tour", HelpTopicTour, "Tour lesen", "Display Tour"},
    {"mn_help_faq", 0, "Häufige Fragen im Internet abfragen", "Frequently Asked Questions on Internet"},
    {"WasistneuinVersion1", HelpTopicWhatsNew, "Was ist neu in Version..?", "What's new in version...?"},
};

}  // namespace

QMenu* CreateHelpMenu(QWidget* parent, std::function<void(int32_t)> showTopic, std::function<void()> openFaq) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupHelp"));
    for (const Item& item : Items) {
        QAction* action =
            menu->addAction(QString::fromUtf8(ActiveLanguage() == LangGerman ? item.german : item.english));
        action->setObjectName(QString::fromLatin1(item.name));
        const int32_t topic = item.topic;
        // The lambda keeps its own copies of both callbacks, since the parameters are gone when an
        // item is chosen. Topic 0 goes to openFaq, and an empty callback makes the choice do
        // nothing.
        QObject::connect(action, &QAction::triggered, menu, [topic, showTopic, openFaq] {
            if (topic == 0) {
                if (openFaq)
                    openFaq();
            } else if (showTopic) {
                showTopic(topic);
            }
        });
    }
    return menu;
}

void AddHelpTexts(WindowTexts& texts) {
    for (const Item& item : Items)
        texts.Caption(item.name, item.german, item.english);
    // Image1 and HyperLabel1 are no menu items, so their texts are given apart from the table.
    texts.Hint("Image1", "Wenn Sie Hilfe benötigen, klicken Sie hier.", "Click here, if you need any help.");
    texts.Caption("HyperLabel1", "Updates suchen", "Search Updates");
    texts.Hint("HyperLabel1", "Arbeiten Sie zu Ihrer Sicherheit immer mit der aktuellsten Version!",
               "For security reasons work always with the current available version!");
}

}  // namespace tf
