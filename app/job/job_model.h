#pragma once
#include <QObject>
#include <functional>

#include "app/job/job_settings.h"

namespace tf {

// The job the job window shows and edits. Besides the window, the job file reader, the new-job
// commands and the result window's exclude commands change it; Changed tells the window to show
// what they did. A search works on a Snapshot and never on the model.
class JobModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JobModel)

public:
    explicit JobModel(QObject* parent = nullptr);

    const JobSettings& Settings() const { return settings_; }
    // A copy for a search to take at its start: later changes of the job never reach it.
    JobSettings Snapshot() const { return settings_; }

    // Runs Edit on a copy of the settings and keeps the result; Changed is emitted once when the
    // settings differ afterwards. An Edit that throws leaves the settings as they were.
    // Gives whether anything changed.
    bool Modify(const std::function<void(JobSettings&)>& edit);
    // Puts a whole job in place (a job file read completely).
    bool Replace(JobSettings settings);

signals:
    void Changed();

private:
    JobSettings settings_;
};

}  // namespace tf
