#pragma once
#include <QElapsedTimer>

#include "results/file_actions.h"
#include "results/secure_wipe.h"

class QProgressBar;

namespace tf {

class FileActionHost;

// A file action as its dialog runs it: window events run between files (and between the passes and
// large writes of a wipe), at most every few milliseconds; the run stops once Stop is raised; the
// gauge follows the files, in percent or in files; handled files have their nodes disabled.
class DialogProgress final : public ActionProgress, public WipeListener {
public:
    enum class Scale { Files, Percent };
    DialogProgress(FileActionHost& host, QProgressBar* gauge, Scale scale, const bool& stop,
                   QProgressBar* passGauge = nullptr);

    bool Continue() override;
    void Advanced(size_t done, size_t total) override;
    void Handled(const MarkedFile& file) override;
    void PassDone(int pass, const std::string& tempName) override;
    void Writing() override;

private:
    void Pump(bool now);

    FileActionHost& host_;
    QProgressBar* gauge_;
    Scale scale_;
    const bool& stop_;
    QProgressBar* passGauge_;
    QElapsedTimer sincePump_;
};

}  // namespace tf
