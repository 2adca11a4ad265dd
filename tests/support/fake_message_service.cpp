/*
 * Keeps a copy of each box request and answers it from the front of the script, or with the
 * default button when the script is empty.
 */
#include "fake_message_service.h"

namespace tf::test {

FakeMessageService::~FakeMessageService() {
    // A fake that was not installed must leave the program's current service alone.
    if (installed_)
        SetAppMessageService(nullptr);
}

void FakeMessageService::InstallAsApp() {
    SetAppMessageService(this);
    installed_ = true;
}

int FakeMessageService::Show(const MessageBoxRequest& request) {
    boxes_.push_back(request);
    if (script_.empty()) {
        ++unscripted_;
        return ModalResultOf(request.DefaultButton);
    }
    const int answer = script_.front();
    script_.pop_front();
    return answer;
}

}  // namespace tf::test
