#pragma once
#include <optional>
#include <string>

class QWidget;

namespace tf {

// The boxes the job window and the result window ask the user with; the program uses the Qt ones,
// tests a script. File and folder names are bytes as the file system holds them.
class JobDialogs {
public:
    virtual ~JobDialogs() = default;
    // The folder browser: a folder, or nullopt on Cancel.
    virtual std::optional<std::string> BrowseDir(QWidget* parent) = 0;
    // A folder browser with the asking window's own caption and title (both in the active language).
    virtual std::optional<std::string> BrowseFolder(QWidget* parent, const std::string& caption,
                                                    const std::string& title) = 0;
    // The job file dialog opened on Folder: a file to load (ForSave false) or the name of the job to
    // save, which need not exist yet; nullopt on Cancel.
    virtual std::optional<std::string> JobFileDialog(QWidget* parent, const std::string& folder, bool forSave) = 0;
    // A line of text; Cancel gives Preset.
    virtual std::string InputBox(QWidget* parent, const std::string& caption, const std::string& prompt,
                                 const std::string& preset) = 0;
};

// The Qt input box, its buttons in the active language: the line typed, or nullopt on Cancel and
// where nobody can answer (the offscreen platform).
std::optional<std::string> AskLine(QWidget* parent, const std::string& caption, const std::string& prompt,
                                   const std::string& preset);

// The Qt dialogs, with captions in the active language. Where nobody can answer (the offscreen
// platform) every box is answered with Cancel at once.
class QtJobDialogs final : public JobDialogs {
public:
    std::optional<std::string> BrowseDir(QWidget* parent) override;
    std::optional<std::string> BrowseFolder(QWidget* parent, const std::string& caption,
                                            const std::string& title) override;
    std::optional<std::string> JobFileDialog(QWidget* parent, const std::string& folder, bool forSave) override;
    std::string InputBox(QWidget* parent, const std::string& caption, const std::string& prompt,
                         const std::string& preset) override;
};

}  // namespace tf
