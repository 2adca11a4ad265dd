#pragma once
#include <string>

namespace tf {

// The desktop's trash. A file the trash does not take stays where it was; nothing here deletes it.
class Trash {
public:
    virtual ~Trash() = default;
    // Moves the file at Path (bytes as found on disk) into the trash. False, with the reason in
    // Error, when it stays where it was.
    virtual bool MoveToTrash(const std::string& path, std::string& error) = 0;
};

// The freedesktop trash through Qt (QFile::moveToTrash).
class DesktopTrash final : public Trash {
public:
    bool MoveToTrash(const std::string& path, std::string& error) override;
};

Trash& SystemTrash();

}  // namespace tf
