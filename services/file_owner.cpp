/*
 * Finds who owns a file by going from its user number to the account's login name, and adds this
 * computer's host name. A failed step yields empty texts or an empty optional instead of an
 * exception.
 */
#include "services/file_owner.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tf {

std::optional<UserAccount> LookupUserAccount(uint32_t uid) {
    // The hint may be -1 when the system sets no limit; 4096 is then the starting size.
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    for (;;) {
        const int rc = ::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found);
        // Too small a buffer is doubled and the call repeated, until it has reached 1 MiB.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc == EINTR)
            continue;
        break;
    }
    if (!found || !entry.pw_name)
        return std::nullopt;
    // The entry points into the local buffer, so its texts are copied before returning.
    UserAccount account;
    account.Login = entry.pw_name;
    if (entry.pw_gecos) {
        account.FullName = entry.pw_gecos;
        // Without a comma, find gives npos, which min turns into the length so that nothing is
        // erased.
        account.FullName.erase(std::min(account.FullName.find(','), account.FullName.size()));
    }
    return account;
}

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

FileOwner LookupFileOwner(const std::string& fileName) {
    FileOwner owner;
    struct stat st {};
    if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0)
        return owner;
    const auto account = LookupUserAccount(st.st_uid);
    if (!account)
        return owner;
    owner.FileOwnerAccount = account->Login;
    owner.FileOwnerDomain = HostName();
    return owner;
}

std::string GetFileOwner(const std::string& fileName) {
    const FileOwner owner = LookupFileOwner(fileName);
    return owner.FileOwnerAccount + "@" + owner.FileOwnerDomain;
}

}  // namespace tf
