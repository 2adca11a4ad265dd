#pragma once
#include <cstdint>
#include <functional>

class QMenu;
class QWidget;

namespace tf {

class WindowTexts;

// The main window's help menu PopupHelp: manual (10001), tour (10022), FAQ page, what's new (10002).
// ShowTopic gets the topic of the item chosen; OpenFaq runs for the FAQ item. Items carry the object
// names of their handlers, so the window's translator finds them.
QMenu* CreateHelpMenu(QWidget* parent, std::function<void(int32_t topic)> showTopic, std::function<void()> openFaq);

// The texts of the help menu, the help image Image1 and the updater link HyperLabel1, for the main
// window's translator.
void AddHelpTexts(WindowTexts& texts);

}  // namespace tf
