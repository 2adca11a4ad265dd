/*
 * Keeps program settings in a text file in the user's configuration folder. A session loads and
 * parses that file when constructed, answers reads from the parsed document and collects writes in
 * it; the disk changes only in Commit. Two flags steer that: writable_ is settled by the
 * constructor, changed_ by the writes. The free functions at the end open a session for a single
 * value, so group several accesses in one RegSession to avoid reading the file again for each.
 */
#include "services/reghelp.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_reader.h"
#include "services/atomic_file.h"

namespace tf {

namespace {

std::string ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')  // relative values are to be ignored
        return xdg;
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; the account database is asked last.
    if (home && home[0] != '\0')
        return std::string(home) + "/.config";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] != '\0')
        return std::string(pw->pw_dir) + "/.config";
    return {};
}

}  // namespace

std::string RegistryFileName(RegRoot root) {
    switch (root) {
    case RegRoot::CurrentUser: {
        const std::string folder = ConfigFolder();
        // Keep the empty case apart: joined to the rest it would name a path directly under the
        // root directory.
        return folder.empty() ? std::string() : folder + "/Morvantis Software/Tandriflex.reg";
    }
    }
    return {};
}

RegSession::RegSession(RegRoot root) : file_(RegistryFileName(root)) {
    // Without a file name writable_ stays false, so writes live in memory until the session ends.
    if (file_.empty())
        return;
    std::string text;
    if (ReadWholeFileText(file_, text)) {
        doc_ = RegDocument::Parse(text);
        writable_ = true;
        return;
    }
    // Only a file that is not there may be written from nothing; one we could not read is kept.
    struct stat st;
    // lstat does not follow links, so a link to a missing target counts as present and blocks
    // writing. A missing parent folder also gives ENOENT; Commit creates it.
    writable_ = ::lstat(file_.c_str(), &st) != 0 && errno == ENOENT;
}

std::string RegSession::ReadString(const std::string& key, const std::string& name, const std::string& def) const {
    const RegValue* v = doc_.Find(key, name);
    return v && v->type == RegValue::Type::String ? v->text : def;
}

int32_t RegSession::ReadInteger(const std::string& key, const std::string& name, int32_t def) const {
    const RegValue* v = doc_.Find(key, name);
    // The bits are reinterpreted: 4294967295 reads as -1, the reverse of WriteInteger.
    return v && v->type == RegValue::Type::Dword ? static_cast<int32_t>(v->number) : def;
}

bool RegSession::ReadBool(const std::string& key, const std::string& name, bool def) const {
    const RegValue* v = doc_.Find(key, name);
    if (!v || v->type != RegValue::Type::Dword || v->number > 1)
        return def;
    return v->number == 1;
}

std::vector<std::string> RegSession::ValueNames(const std::string& key) const { return doc_.ValueNames(key); }

void RegSession::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    // With |= a later write that changes nothing cannot clear an earlier change.
    changed_ |= doc_.Set(key, name, RegValue::String(value));
}

void RegSession::WriteInteger(const std::string& key, const std::string& name, int32_t value) {
    changed_ |= doc_.Set(key, name, RegValue::Dword(static_cast<uint32_t>(value)));
}

void RegSession::WriteBool(const std::string& key, const std::string& name, bool value) {
    WriteInteger(key, name, value ? 1 : 0);
}

void RegSession::Commit() {
    if (!changed_ || !writable_)
        return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
    // changed_ survives a failed write, so another Commit tries again.
    if (WriteFileAtomically(file_, doc_.Serialize()))
        changed_ = false;
}

void WriteRegString(RegRoot root, const std::string& key, const std::string& name, const std::string& value) {
    RegSession s(root);
    s.WriteString(key, name, value);
    s.Commit();
}

void WriteRegInteger(RegRoot root, const std::string& key, const std::string& name, int32_t value) {
    RegSession s(root);
    s.WriteInteger(key, name, value);
    s.Commit();
}

void WriteRegBool(RegRoot root, const std::string& key, const std::string& name, bool value) {
    RegSession s(root);
    s.WriteBool(key, name, value);
    s.Commit();
}

int32_t ReadRegInteger(RegRoot root, const std::string& key, const std::string& name, int32_t def) {
    return RegSession(root).ReadInteger(key, name, def);
}

std::string ReadRegString(RegRoot root, const std::string& key, const std::string& name, const std::string& def) {
    return RegSession(root).ReadString(key, name, def);
}

bool ReadRegBool(RegRoot root, const std::string& key, const std::string& name, bool def) {
    return RegSession(root).ReadBool(key, name, def);
}

}  // namespace tf
