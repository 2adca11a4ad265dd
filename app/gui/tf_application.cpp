/*
 * Catches what event handlers throw and passes its type name and text through Fail to one
 * installed handler. std::terminate takes the same path, but ends the process itself.
 */
#include "app/gui/tf_application.h"

#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace tf {

namespace {

TfApplication::Handler& CurrentHandler() {
    static TfApplication::Handler handler;
    return handler;
}

// Never set back to false, so only the first failure of a run reaches the handler.
bool& Failing() {
    static bool failing = false;
    return failing;
}

void OnTerminate() {
    std::string errorClass = "std::terminate", message = "unknown failure";
    if (const auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            errorClass = typeid(e).name();
            message = e.what();
        } catch (...) {
        }
    }
    TfApplication::Fail(errorClass, message);
    // A terminate handler must not return, and the exit() in Fail only asks an event loop to stop,
    // so the process is ended here.
    std::_Exit(1);
}

}  // namespace

TfApplication::TfApplication(int& argc, char** argv) : QApplication(argc, argv) { std::set_terminate(OnTerminate); }

bool TfApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Fail(typeid(e).name(), e.what());
    } catch (...) {
        Fail("unknown", "unknown failure");
    }
    return false;
}

void TfApplication::SetExceptionHandler(Handler handler) { CurrentHandler() = std::move(handler); }

void TfApplication::Fail(const std::string& errorClass, const std::string& message) {
    if (Failing())
        return;  // a failure inside the handler ends nothing twice
    Failing() = true;
    try {
        // An empty std::function would throw when called, so a failure before SetExceptionHandler
        // skips the call.
        if (CurrentHandler())
            CurrentHandler()(errorClass, message);
    } catch (...) {
    }
    QCoreApplication::exit(1);
}

}  // namespace tf
