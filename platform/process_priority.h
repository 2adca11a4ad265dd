#pragma once

namespace tf {

// The scheduling priority of the running program as a nice value (-20 highest to 19 lowest).
// The program uses NiceProcessPriority; tests use a fake.
class ProcessPriority {
public:
    virtual ~ProcessPriority() = default;
    // Sets the nice value of the whole process. False when the system refused; ErrorNumber then
    // holds its error number (0 when it gave none).
    virtual bool SetNiceValue(int nice, int& errorNumber) = 0;
};

}  // namespace tf
