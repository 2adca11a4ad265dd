#pragma once
#include <QMainWindow>

namespace tf {

// The main window: the running search report, the progress panel and the way into every other window.
class THauptform final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(THauptform)

public:
    explicit THauptform(QWidget* parent = nullptr);
    ~THauptform() override;
};

}  // namespace tf
