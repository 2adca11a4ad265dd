/*
 * Holds the current job and announces changes. Modify edits a copy and hands it to Replace, which
 * stores it before emitting Changed, so receivers read the new settings.
 */
#include "app/job/job_model.h"

#include <utility>

namespace tf {

JobModel::JobModel(QObject* parent) : QObject(parent) {}

bool JobModel::Modify(const std::function<void(JobSettings&)>& edit) {
    JobSettings next = settings_;
    edit(next);
    return Replace(std::move(next));
}

bool JobModel::Replace(JobSettings settings) {
    if (settings == settings_)
        return false;
    settings_ = std::move(settings);
    emit Changed();
    return true;
}

}  // namespace tf
