#pragma once
#include <deque>
#include <initializer_list>
#include <vector>

#include "platform/message_service.h"

namespace tf::test {

// Records every box and answers from a script; once the script is used up, with the box's default.
class FakeMessageService final : public MessageService {
public:
    FakeMessageService() = default;
    ~FakeMessageService() override;
    FakeMessageService(const FakeMessageService&) = delete;
    FakeMessageService& operator=(const FakeMessageService&) = delete;

    // Makes this the program's AppMessageService() until it goes.
    void InstallAsApp();
    void Script(std::initializer_list<int> answers) { script_.insert(script_.end(), answers); }

    int Show(const MessageBoxRequest& request) override;

    const std::vector<MessageBoxRequest>& Boxes() const { return boxes_; }
    // Boxes answered with their default because the script had run out.
    int Unscripted() const { return unscripted_; }

private:
    std::deque<int> script_;
    std::vector<MessageBoxRequest> boxes_;
    int unscripted_ = 0;
    bool installed_ = false;
};

}  // namespace tf::test
