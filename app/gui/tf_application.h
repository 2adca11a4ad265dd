#pragma once
#include <QApplication>
#include <functional>
#include <string>

namespace tf {

// The application object: every exception that leaves an event handler ends here, as does
// std::terminate, and goes to the handler the main window installs.
class TfApplication final : public QApplication {
public:
    using Handler = std::function<void(const std::string& errorClass, const std::string& message)>;

    TfApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    static void SetExceptionHandler(Handler handler);
    // Calls the handler and ends the program with exit code 1.
    static void Fail(const std::string& errorClass, const std::string& message);
};

}  // namespace tf
