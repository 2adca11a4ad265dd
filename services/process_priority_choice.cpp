/*
 * Turns the text of a priority choice into a nice value, has a ProcessPriority apply it and logs
 * the outcome. The object to use is held in one shared slot, which starts empty and then stands
 * for a built-in object that refuses each request.
 */
#include "services/process_priority_choice.h"

#include "services/steplog.h"

namespace tf {

namespace {
ProcessPriority*& AppPrioritySlot() {
    static ProcessPriority* slot = nullptr;
    return slot;
}
}  // namespace

std::optional<int> NiceValueOfPriorityClass(const std::string& className) {
    // Matched by index with PriorityClassNames, so both lists must keep the same order: index 2 is
    // the high class and gives -5.
    static constexpr std::array<int, 3> nice = {19, 0, -5};
    for (size_t i = 0; i < PriorityClassNames.size(); ++i)
        if (className == PriorityClassNames[i])
            return nice[i];
    return std::nullopt;
}

bool ApplyProcessPriority(ProcessPriority& priority, const std::string& className) {
    try {
        int error = 0;
        const std::optional<int> nice = NiceValueOfPriorityClass(className);
        // An unknown text skips the call, so error stays 0 and 6613 is not logged.
        if (nice && priority.SetNiceValue(*nice, error)) {
            WriteStepLog("prefdlg", 6610, "Process successful changed to " + className);
            return true;
        }
        WriteStepLog("prefdlg", 6612, "Process changing returns false");
        if (error != 0)
            WriteStepLog("prefdlg", 6613, "Process changing returns error #" + std::to_string(error));
    } catch (...) {
        WriteStepLog("prefdlg", 27882, "Priority adjustment failed");
    }
    return false;
}

ProcessPriority& AppProcessPriority() {
    // Until main sets the real one, priorities are refused, so code under test never renices itself.
    class Refusing final : public ProcessPriority {
    public:
        bool SetNiceValue(int, int& errorNumber) override {
            errorNumber = 0;
            return false;
        }
    };
    static Refusing refusing;
    ProcessPriority* set = AppPrioritySlot();
    return set ? *set : refusing;
}

// Only the pointer is kept, so the object must outlive its use here; null brings the refusing
// object back.
void SetAppProcessPriority(ProcessPriority* priority) { AppPrioritySlot() = priority; }

}  // namespace tf
