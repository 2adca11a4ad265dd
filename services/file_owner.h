#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tf {

struct FileOwner {
    std::string FileOwnerAccount;  // the owner's login name
    std::string FileOwnerDomain;   // this computer's host name
};

// The owner of a file (following a symbolic link to its target). Both texts stay empty when
// the file cannot be read or its owner has no account on this system.
FileOwner LookupFileOwner(const std::string& fileName);
// Account + "@" + domain, e.g. "anna@workstation"; "@" alone when the owner cannot be read.
std::string GetFileOwner(const std::string& fileName);

struct UserAccount {
    std::string Login;
    std::string FullName;  // the first field of the account's comment, may be empty
};
std::optional<UserAccount> LookupUserAccount(uint32_t uid);

// The computer's host name; empty when it cannot be read.
std::string HostName();

}  // namespace tf
