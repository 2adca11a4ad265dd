#pragma once
#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QMainWindow;
class QMenu;
class QTreeView;
class QWidget;

namespace tf {

class PathLabel;
class ResultTree;
class ResultTreeModel;
class SelectionCommands;

// What the result window's command sets read, fill and move of the window. The window owns them
// and implements this, so they never need the window's own class.
class ResultWindowParts {
public:
    virtual ~ResultWindowParts() = default;
    // The window itself: parent of the boxes, holder of the menu bar.
    virtual QMainWindow& Window() = 0;
    virtual ResultTree& Tree() = 0;
    virtual ResultTreeModel& Model() = 0;
    virtual QTreeView* vst1() const = 0;
    virtual QMenu* FileMenu() const = 0;
    virtual QMenu* Popup() const = 0;
    virtual QWidget* SearchPanel() const = 0;
    virtual QGroupBox* DetailInfo() const = 0;
    virtual PathLabel* ProgramLabel() const = 0;
    virtual QLabel* OwnerLabel() const = 0;
    virtual QLabel* FreeSizeLabel() const = 0;
    // A save or a load of the result runs.
    virtual bool IoBusy() const = 0;
    virtual void UpdateSelectionInfo(int32_t stepNo) = 0;
    virtual void DisableFileNode(const std::string& path) = 0;
    virtual void DisableFolderNodes(const std::string& folder) = 0;
    // The menu "Selektierung" and its commands.
    virtual SelectionCommands& Selection() = 0;
};

}  // namespace tf
