#include "app/search/checksum.h"

#include <functional>
#include <memory>
#include <openssl/evp.h>

#include "services/crc32.h"

namespace tf {
namespace {

// Fetched once: an implicit fetch on every init costs more than hashing a small file. Never
// freed, since OpenSSL tears its providers down at exit on its own.
const EVP_MD* FetchedDigest(const char* name) {
    return EVP_MD_fetch(nullptr, name, nullptr);
}

// Read hands the whole file to a consumer, as FileReader::ReadWholeFile does.
using ReadFn = std::function<bool(const FileReader::Consumer& consume)>;

std::optional<std::string> Digest(const ReadFn& read, const EVP_MD* md) {
    if (!md)
        return std::nullopt;
    try {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
            return std::nullopt;
        bool hashed = true;
        const bool complete = read([&](const unsigned char* data, std::size_t size) {
            if (hashed && EVP_DigestUpdate(ctx.get(), data, size) != 1)
                hashed = false;
        });
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!complete || !hashed || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
            return std::nullopt;
        return DigestText(digest, length);
    } catch (...) {
        return std::nullopt;
    }
}

ReadFn ReadPath(const std::string& fileName, FileReader& reader) {
    return [&](const FileReader::Consumer& consume) { return reader.ReadWholeFile(fileName, consume); };
}

ReadFn ReadFound(const FoundFile& file, FileReader& reader) {
    return [&](const FileReader::Consumer& consume) {
        return reader.ReadFoundFile(file, FileReader::kWholeFile, consume);
    };
}

const EVP_MD* Md5() {
    static const EVP_MD* const md = FetchedDigest("MD5");
    return md;
}

const EVP_MD* Sha1() {
    static const EVP_MD* const md = FetchedDigest("SHA1");
    return md;
}

std::optional<std::string> CrcText(std::optional<std::uint32_t> crc) {
    try {
        if (!crc)
            return std::nullopt;
        return Crc32Text(*crc);
    } catch (...) {
        return std::nullopt;
    }
}

template <typename File>
std::optional<std::string> Checksum(const File& file, ChecksumMethod method, FileReader& reader) {
    switch (method) {
    case ChecksumMethod::CRC32:
        return CRC32OfFile(file, reader);
    case ChecksumMethod::MD5:
        return MD5OfFile(file, reader);
    case ChecksumMethod::SHA1:
        return SHA1OfFile(file, reader);
    }
    return std::nullopt;
}

}  // namespace

std::string DigestText(const unsigned char* digest, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 0xF];
    }
    return text;
}

std::optional<std::string> CRC32OfFile(const std::string& fileName, FileReader& reader) {
    return CrcText(FileCrc32(fileName, reader));
}

std::optional<std::string> CRC32OfFile(const FoundFile& file, FileReader& reader) {
    return CrcText(FileCrc32(file, reader));
}

std::optional<std::string> MD5OfFile(const std::string& fileName, FileReader& reader) {
    return Digest(ReadPath(fileName, reader), Md5());
}

std::optional<std::string> MD5OfFile(const FoundFile& file, FileReader& reader) {
    return Digest(ReadFound(file, reader), Md5());
}

std::optional<std::string> SHA1OfFile(const std::string& fileName, FileReader& reader) {
    return Digest(ReadPath(fileName, reader), Sha1());
}

std::optional<std::string> SHA1OfFile(const FoundFile& file, FileReader& reader) {
    return Digest(ReadFound(file, reader), Sha1());
}

std::optional<std::string> ChecksumOfFile(const std::string& fileName, ChecksumMethod method, FileReader& reader) {
    return Checksum(fileName, method, reader);
}

std::optional<std::string> ChecksumOfFile(const FoundFile& file, ChecksumMethod method, FileReader& reader) {
    return Checksum(file, method, reader);
}

}  // namespace tf
