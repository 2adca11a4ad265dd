#pragma once
#include <QLabel>

namespace tf {

// A label that shortens a long text with an ellipsis in the middle, so both ends of a path stay seen.
// text() stays the whole text.
class PathLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PathLabel)

public:
    explicit PathLabel(QWidget* parent = nullptr) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tf
