// Checksums, random session texts, sealed and scrambled files.
#include "commonlib/CodeFile.h"

#include "commonlib/PathFactory.h"
#include "commonlib/UserFile.h"
#include "cl_internal.h"
#include "damagedfile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using commonlib::detail::Native;

namespace {

// Stores files in three forms told apart by their first 8 bytes: sealed (AES-256-GCM under the
// installation's key), scrambled (a fixed XOR) and plain. The path decides the form on writing:
// one passed to RegisterSecretFile is sealed, so registration has to come before the first write.
// Seal and Unseal both get the key through SealKey, which caches it, creates it or replaces a
// damaged one. The secret paths and the key cache are shared between threads under g_lock. The
// user-file readers at the end sort results into loaded, missing or damaged.
const char kSealMagic[8] = {'V', 'X', 'S', 'E', 'A', 'L', '1', '\n'};
const char kScrambleMagic[8] = {'V', 'X', 'C', 'O', 'D', 'E', '1', '\n'};
// A sealed file is the 8-byte header, 12-byte nonce, 16-byte tag, then the ciphertext, so 36 bytes
// come before the first encrypted byte.
constexpr size_t kNonce = 12, kTag = 16, kKey = 32;

// The length is tested first so that a shorter file is never compared past its end. The headers
// fill their arrays without a terminating NUL, hence memcmp and explicit lengths wherever they are
// used.
bool HasMagic(const std::string& bytes, const char (&magic)[8])
{
    return bytes.size() >= 8 && std::memcmp(bytes.data(), magic, 8) == 0;
}

// Guards the secret paths and the key cache. It is not recursive: code that holds it must not call
// IsSecretNative or SealKey, which lock it themselves.
std::mutex g_lock;
std::set<std::string> g_secrets;  // absolute native paths
std::string g_keyCache;
std::string g_keyFolder;
struct stat g_keyStat {};  // the key file the cache was read from: another one is read again

// Gives registered and queried paths one form: "a/b" with the current folder /srv becomes
// "/srv/a/b". It only joins text and resolves neither ".." nor links, and a relative path depends
// on the current folder at the time of the call.
std::string Absolute(const std::string& native)
{
    if (!native.empty() && native[0] == '/')
        return native;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd))
        return native;
    return std::string(cwd) + "/" + native;
}

// The key file: a header, the 32 key bytes and their CRC-32 (little-endian), so a damaged
// key is told from a good one. A file of just 32 bytes is a key of an earlier release.
const char kKeyMagic[8] = {'V', 'X', 'S', 'K', 'E', 'Y', '1', '\n'};
// 8 + 32 + 4 = 44 bytes, which cannot be confused with the bare 32-byte form: KeyFromFile tells
// the two apart by length alone.
constexpr size_t kKeyFileSize = 8 + kKey + 4;

bool KeyFromFile(const std::string& bytes, std::string& key)
{
    if (bytes.size() == kKey) {
        key = bytes;
        return true;
    }
    if (bytes.size() != kKeyFileSize || !HasMagic(bytes, kKeyMagic))
        return false;
    const unsigned int crc = CCodeFile::crc_32(bytes.data() + 8, kKey);
    for (size_t i = 0; i < 4; ++i)
        if (static_cast<unsigned char>(bytes[8 + kKey + i]) != ((crc >> (8 * i)) & 0xffu))
            return false;
    key = bytes.substr(8, kKey);
    return true;
}

std::string KeyFileBytes(const unsigned char (&key)[kKey])
{
    std::string bytes(kKeyMagic, 8);
    bytes.append(reinterpret_cast<const char*>(key), kKey);
    const unsigned int crc = CCodeFile::crc_32(key, kKey);
    // Lowest byte first, whatever the machine's byte order: a CRC of 0x11223344 is stored as 44 33
    // 22 11. KeyFromFile compares in the same order, so the two loops must change together.
    for (size_t i = 0; i < 4; ++i)
        bytes += char((crc >> (8 * i)) & 0xffu);
    return bytes;
}

// Looks at the header only, without needing the key, which is already unreadable when this is
// called. A file that cannot be opened or is shorter than 8 bytes counts as not sealed.
bool StartsSealed(const std::string& native)
{
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[8];
    const bool sealed = ::read(fd, head, sizeof head) == ssize_t(sizeof head) && std::memcmp(head, kSealMagic, 8) == 0;
    ::close(fd);
    return sealed;
}

// The files sealed with a key that no longer reads: no key opens them again, so they go
// aside with it (the private folder's, the users' proxy settings, the secrets known).
// Under g_lock.
void SetAsideSealedFiles(const std::string& privateFolder)
{
    // Names are gathered first and files moved afterwards, so no folder is changed while it is
    // being listed. The set also makes a secret that lies in the private folder turn up once, not
    // twice.
    std::set<std::string> files;
    auto scan = [&](const std::string& folder, const char* pszOnly) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return;
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            // Copies set aside earlier stay as they are.
            if (name != "." && name != ".." && (!pszOnly || name == pszOnly) && name.find(".damaged-") == std::string::npos)
                files.insert(folder + "/" + name);
        }
        ::closedir(dir);
    };
    scan(privateFolder, nullptr);
    std::string home = Native(CPathFactory::GetAppPath().GetString());
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    const std::string users = home + "/users";
    if (DIR* dir = ::opendir(users.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                scan(users + "/" + name + "/config", "ProxyInfo.xml");
        }
        ::closedir(dir);
    }
    // Only this installation's: the key is the home folder's.
    for (const std::string& secret : g_secrets)
        if (secret.rfind(home + "/", 0) == 0 && secret.find(".damaged-") == std::string::npos)
            files.insert(secret);
    for (const std::string& file : files) {
        struct stat st;
        // The key file sits in the scanned folder too, but its header differs from the seal's, so
        // it is passed over here and SealKey moves it itself.
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && StartsSealed(file))
            platform::sys::SetAsideDamagedFile(commonlib::detail::Wide(file).c_str());
    }
}

// The installation's sealing key: made once (32 random bytes), kept owner-only
// in the private folder. Two processes racing agree: the first link wins. A key file
// that does not read is set aside with the files it sealed, and a new key made.
bool SealKey(std::string& key)
{
    std::string folder = Native(CPathFactory::GetPrivatePath().GetString());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::lock_guard<std::mutex> guard(g_lock);
    const std::string path = folder + "/seal.key";
    struct stat st;
    const bool present = ::lstat(path.c_str(), &st) == 0;
    // Device, inode, size and modification time together identify the key file the cache came
    // from. If another process replaces the key, one of them differs and the file is read again.
    auto same = [&](const struct stat& a) {
        return a.st_dev == st.st_dev && a.st_ino == st.st_ino && a.st_size == st.st_size &&
               a.st_mtim.tv_sec == st.st_mtim.tv_sec && a.st_mtim.tv_nsec == st.st_mtim.tv_nsec;
    };
    if (!g_keyCache.empty() && g_keyFolder == folder && present && same(g_keyStat)) {
        key = g_keyCache;
        return true;
    }
    // Fills the cache and its stamp together; the stamp is taken anew because the key file may
    // have been created after the first lstat. Callers hold g_lock.
    auto remember = [&](const std::string& found) {
        g_keyCache = found;
        g_keyFolder = folder;
        ::lstat(path.c_str(), &g_keyStat);
        key = found;
        return true;
    };
    commonlib::detail::MakeFolders(folder);
    ::chmod(folder.c_str(), 0700);
    std::string bytes, found;
    if (present) {
        if (commonlib::detail::ReadRawFile(path, bytes) && KeyFromFile(bytes, found))
            return remember(found);
        // The sealed files go before the key. In the other order, an interruption in between would
        // leave no key file, and the next call would make a new key without moving the files that
        // key cannot open.
        SetAsideSealedFiles(folder);
        if (platform::sys::SetAsideDamagedFile(commonlib::detail::Wide(path).c_str(),
                                               platform::sys::FileNoticeKind::NewSealKey)
                .empty())
            return false;  // it stays: nothing can be sealed until it is gone
    }
    unsigned char fresh[kKey];
    if (RAND_bytes(fresh, int(kKey)) != 1)
        return false;
    const std::string freshFile = KeyFileBytes(fresh);
    // The process id keeps two processes from writing the same temporary file. The key is written
    // and synced under this name first, so the final name appears only with complete contents.
    std::string tmp = path + ".new" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, freshFile.data(), freshFile.size()) == ssize_t(freshFile.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link, unlike rename, fails when the target exists, so a key already put there by another
    // process is kept. EEXIST is therefore no error: the loser goes on to use the winner's key.
    if (ok && ::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST)
        ok = false;
    ::unlink(tmp.c_str());
    // The key is read back from the final path, not taken from the fresh bytes, since the file
    // there may be another process's. Using the fresh bytes would seal data with a key that is
    // stored nowhere.
    if (!ok || !commonlib::detail::ReadRawFile(path, bytes) || !KeyFromFile(bytes, found))
        return false;
    return remember(found);
}

bool Seal(const std::string& plain, std::string& out)
{
    std::string key;
    if (!SealKey(key))
        return false;
    unsigned char nonce[kNonce];
    // GCM must not meet the same nonce twice under one key, so each call draws a new one. Sealing
    // the same text twice thus gives different bytes.
    if (RAND_bytes(nonce, int(kNonce)) != 1)
        return false;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    std::string cipher(plain.size() + 16, '\0');
    unsigned char tag[kTag];
    int n = 0, m = 0;
    // The order matters: cipher, nonce length, then key and nonce. The update with a null output
    // feeds the header in as authenticated data, so it is covered by the tag without being
    // encrypted. The tag can be fetched only after the final step.
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonce), nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                 nonce) == 1 &&
              EVP_EncryptUpdate(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(kSealMagic), 8) == 1 &&
              EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &n,
                                reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + n, &m) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, int(kTag), tag) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return false;
    cipher.resize(size_t(n + m));
    out.assign(kSealMagic, 8);
    out.append(reinterpret_cast<char*>(nonce), kNonce);
    out.append(reinterpret_cast<char*>(tag), kTag);
    out += cipher;
    return true;
}

// Undoes Seal, and fails on a foreign header, a wrong key or any altered byte. The caller's text
// is replaced only after success. Fetching the key can create one when none exists, so even a read
// may write to the private folder.
bool Unseal(const std::string& sealed, std::string& plain)
{
    // 8 + 12 + 16 = 36 bytes is the least a sealed file can have; without this test the body
    // length below could turn negative.
    if (!HasMagic(sealed, kSealMagic) || sealed.size() < 8 + kNonce + kTag)
        return false;
    std::string key;
    if (!SealKey(key))
        return false;
    const unsigned char* nonce = reinterpret_cast<const unsigned char*>(sealed.data()) + 8;
    unsigned char tag[kTag];
    std::memcpy(tag, sealed.data() + 8 + kNonce, kTag);
    const unsigned char* body = nonce + kNonce + kTag;
    int bodyLen = int(sealed.size() - 8 - kNonce - kTag);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    std::string out(size_t(bodyLen) + 16, '\0');
    int n = 0, m = 0;
    // Mirrors the calls in Seal, header included as authenticated data. The expected tag has to be
    // set before the final step, which does the actual check; until that succeeds the decrypted
    // bytes in the buffer are unverified and must not be handed out.
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonce), nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                 nonce) == 1 &&
              EVP_DecryptUpdate(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(kSealMagic), 8) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n, body, bodyLen) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, int(kTag), tag) == 1 &&
              EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return false;
    out.resize(size_t(n + m));
    plain.swap(out);
    return true;
}

// Exchange files: a fixed scramble, the same on every installation. It hides
// the text from a casual look; it is not a protection.
std::string Scramble(const std::string& bytes)
{
    static const unsigned char kKeyBytes[16] = {0x5a, 0x17, 0xc3, 0x88, 0x2e, 0x91, 0x4d, 0xf0,
                                                0x63, 0xb5, 0x0a, 0xde, 0x39, 0x74, 0xa6, 0x1c};
    // XOR with values that depend only on the position, so the same call scrambles and
    // unscrambles. For i = 17 the key byte is number 1 and the second value is 17 * 131 = 2227,
    // cut to 179. Positions count from the first byte after the file header, so callers strip
    // those 8 bytes first.
    std::string out = bytes;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char(static_cast<unsigned char>(out[i]) ^ kKeyBytes[i % 16] ^ static_cast<unsigned char>(i * 131));
    return out;
}

// The permissions are set after the write because the atomic write may put a new file in place of
// the old one.
bool WriteNative(const std::string& native, const std::string& bytes, bool ownerOnly)
{
    commonlib::detail::MakeParentFolders(native);
    std::wstring wide = commonlib::detail::Wide(native);
    if (!platform::sys::AtomicWriteFile(wide.c_str(), bytes))
        return false;
    if (ownerOnly)
        ::chmod(native.c_str(), 0600);
    return true;
}

// Compares whole path strings, so a file must be asked for under the same absolute path it was
// registered with. Takes g_lock, and releases it before the caller goes on to Seal.
bool IsSecretNative(const std::string& native)
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_secrets.count(Absolute(native)) != 0;
}

}  // namespace

unsigned int CCodeFile::crc_32(const void* data, size_t length) { return crc_32(0u, data, length); }

// Continues a running checksum: pass the result for the first part as crc to add the next part,
// and 0 to start. A length of 0 returns crc unchanged.
unsigned int CCodeFile::crc_32(unsigned int crc, const void* data, size_t length)
{
    const Bytef* p = static_cast<const Bytef*>(data);
    uLong c = crc;
    while (length > 0) {
        // zlib takes the length as a uInt, which may be narrower than size_t, so long data goes in
        // pieces of 1 GiB; 2.5 GiB takes three rounds.
        uInt chunk = length > 0x40000000u ? 0x40000000u : uInt(length);
        c = ::crc32(c, p, chunk);
        p += chunk;
        length -= chunk;
    }
    return static_cast<unsigned int>(c);
}

// Sums the bytes as they lie on disk. For a sealed or scrambled file that is the stored form, not
// the text ReadPlainFile returns. On failure crc keeps its value.
BOOL CCodeFile::crc_32_file(LPCWSTR path, unsigned int& crc)
{
    std::string bytes;
    if (!commonlib::detail::ReadRawFile(Native(path), bytes))
        return FALSE;
    crc = crc_32(bytes.data(), bytes.size());
    return TRUE;
}

std::string CCodeFile::GenerateRandmd5()
{
    unsigned char seed[32];
    if (RAND_bytes(seed, sizeof seed) != 1) {
        for (unsigned char& b : seed)
            b = static_cast<unsigned char>(std::rand());
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(seed, sizeof seed, digest, &len, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // Two lowercase digits per byte, high half first: 0xAF becomes "af". The 16 bytes of an MD5
    // digest give 32 characters.
    for (unsigned int i = 0; i < len; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// Only records the path, in memory; a file already there stays as it is until the next write,
// EnCodeFile or DeCodeFile seals it. Registering a path twice has no further effect.
void CCodeFile::RegisterSecretFile(LPCWSTR path)
{
    if (!path || !*path)
        return;
    std::string abs = Absolute(Native(path));
    std::lock_guard<std::mutex> guard(g_lock);
    g_secrets.insert(abs);
}

bool CCodeFile::IsSecretFile(LPCWSTR path) { return path && *path && IsSecretNative(Native(path)); }

// The header in the file decides how it is opened, not whether the path is registered, so files
// written before a registration still read. False means unreadable, or sealed but not opening;
// bytes is then left alone.
bool CCodeFile::ReadPlainFile(LPCWSTR path, std::string& bytes)
{
    std::string raw;
    if (!path || !commonlib::detail::ReadRawFile(Native(path), raw))
        return false;
    if (HasMagic(raw, kSealMagic))
        return Unseal(raw, bytes);
    if (HasMagic(raw, kScrambleMagic)) {
        bytes = Scramble(raw.substr(8));
        return true;
    }
    bytes.swap(raw);
    return true;
}

// Replaces the whole file. A registered path gets a sealed, owner-only file, another path gets the
// bytes as given, even if the old file was scrambled.
bool CCodeFile::WritePlainFile(LPCWSTR path, const std::string& bytes)
{
    if (!path || !*path)
        return false;
    std::string native = Native(path);
    if (IsSecretNative(native)) {
        // One sealed under another key, or damaged, is kept before the new one goes there.
        std::string raw, plain;
        if (commonlib::detail::ReadRawFile(native, raw) && HasMagic(raw, kSealMagic) && !Unseal(raw, plain))
            platform::sys::SetAsideDamagedFile(path);
        std::string sealed;
        return Seal(bytes, sealed) && WriteNative(native, sealed, true);
    }
    return WriteNative(native, bytes, false);
}

// Can be repeated without harm: a sealed file is left alone, and so is a scrambled one unless its
// path is secret. In that case it is unscrambled first, so the seal holds the text itself.
BOOL CCodeFile::EnCodeFile(LPCWSTR path, int kind)
{
    if (!path || !*path)
        return FALSE;
    std::string native = Native(path);
    std::string raw;
    if (!commonlib::detail::ReadRawFile(native, raw))
        return FALSE;
    if (HasMagic(raw, kSealMagic))
        return TRUE;
    if (IsSecretNative(native)) {
        std::string plain = HasMagic(raw, kScrambleMagic) ? Scramble(raw.substr(8)) : raw, sealed;
        return Seal(plain, sealed) && WriteNative(native, sealed, true) ? TRUE : FALSE;
    }
    // Scrambling again would add a second header, and the readers strip only one layer, so they
    // would hand back scrambled bytes as text.
    if (HasMagic(raw, kScrambleMagic))
        return TRUE;
    return WriteNative(native, std::string(kScrambleMagic, 8) + Scramble(raw), false) ? TRUE : FALSE;
}

// Leaves an ordinary file in plain form on disk, but a secret one sealed. For a sealed file, TRUE
// says only that it opens with the present key; nothing is written.
BOOL CCodeFile::DeCodeFile(LPCWSTR path, int kind)
{
    if (!path || !*path)
        return FALSE;
    std::string native = Native(path);
    std::string raw;
    if (!commonlib::detail::ReadRawFile(native, raw))
        return FALSE;
    bool secret = IsSecretNative(native);
    if (HasMagic(raw, kSealMagic)) {
        // Sealed files stay sealed on disk: commonlib's readers open them.
        std::string plain;
        return Unseal(raw, plain) ? TRUE : FALSE;
    }
    std::string plain = HasMagic(raw, kScrambleMagic) ? Scramble(raw.substr(8)) : raw;
    if (secret) {
        // A secret found in clear (or scrambled) is sealed now, never left readable.
        std::string sealed;
        return Seal(plain, sealed) && WriteNative(native, sealed, true) ? TRUE : FALSE;
    }
    if (HasMagic(raw, kScrambleMagic))
        return WriteNative(native, plain, false) ? TRUE : FALSE;
    return TRUE;
}

BOOL CCodeFile::EnCodeFile(const char* path, int kind)
{
    return path ? EnCodeFile(commonlib::detail::Wide(path).c_str(), kind) : FALSE;
}

BOOL CCodeFile::DeCodeFile(const char* path, int kind)
{
    return path ? DeCodeFile(commonlib::detail::Wide(path).c_str(), kind) : FALSE;
}

std::string CCodeFile::EnCodeString(const std::string& text)
{
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // NUL: 5 bytes need 4 * 2 + 1 = 9, and the resize then drops the NUL.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    out.resize(size_t(n));
    return out;
}

// Returns an empty string both for malformed text and for text that encodes nothing; a caller that
// must tell them apart has to look at its input. Line breaks and spaces are dropped before the
// length is checked.
std::string CCodeFile::DeCodeString(const std::string& text)
{
    std::string clean;
    for (char c : text)
        if (c != '\r' && c != '\n' && c != ' ')
            clean += c;
    if (clean.size() % 4 != 0)
        return {};
    std::string out(clean.size() / 4 * 3 + 1, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(clean.data()), int(clean.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts padding as zero bytes, so they are taken off by hand. "QUI=" decodes
    // to 3 bytes with one '=', leaving the 2 bytes "AB".
    size_t pad = 0;
    if (!clean.empty() && clean.back() == '=')
        ++pad;
    if (clean.size() > 1 && clean[clean.size() - 2] == '=')
        ++pad;
    out.resize(size_t(n) - pad);
    return out;
}

bool CCodeFile::ProtectText(const std::string& plain, std::string& protectedText)
{
    std::string sealed;
    if (!Seal(plain, sealed))
        return false;
    protectedText = EnCodeString(sealed);
    return true;
}

// Stricter than DeCodeString: a space or line break is refused, not skipped. Text that is valid
// Base64 but was not made by ProtectText fails in Unseal at the header or the tag.
bool CCodeFile::UnprotectText(const std::string& protectedText, std::string& plain)
{
    if (protectedText.empty())
        return false;
    for (char c : protectedText)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
            return false;
    return Unseal(DeCodeString(protectedText), plain);
}

// outLength is the buffer's capacity on entry and the number of decoded bytes on return. A
// negative length means that text ends at its NUL. If the result does not fit, nothing is copied.
BOOL CCodeFile::DeCodeString(const char* text, int length, char* out, int& outLength)
{
    if (!text || !out || outLength <= 0)
        return FALSE;
    std::string in = length < 0 ? std::string(text) : std::string(text, size_t(length));
    std::string clean;
    for (char c : in)
        if (c != '\r' && c != '\n' && c != ' ')
            clean += c;
    std::string plain = DeCodeString(clean);
    if (plain.empty() && !clean.empty())
        return FALSE;
    if (plain.size() > size_t(outLength))
        return FALSE;
    std::memcpy(out, plain.data(), plain.size());
    // The NUL is added only where there is room: 2 decoded bytes in a buffer of 2 succeed without
    // one, so callers must go by outLength.
    if (plain.size() < size_t(outLength))
        out[plain.size()] = '\0';
    outLength = int(plain.size());
    return TRUE;
}

// ---- the user's files -------------------------------------------------------------------------

namespace {

enum class ERead { Loaded, Missing, Unreadable };

// Like ReadPlainFile, but keeps a file that is absent apart from one that is there and cannot be
// read, because only the second is to be treated as damaged. Bytes stay empty unless the result is
// Loaded.
ERead ReadWhole(LPCWSTR path, std::string& bytes)
{
    bytes.clear();
    if (!path || !*path)
        return ERead::Missing;
    const std::string native = Native(path);
    struct stat st;
    // lstat does not follow links, so a link to nothing counts as present and ends as Unreadable,
    // as a folder does.
    if (native.empty() || ::lstat(native.c_str(), &st) != 0)
        return ERead::Missing;
    std::string raw;
    if (!commonlib::detail::ReadRawFile(native, raw))
        return ERead::Unreadable;
    if (HasMagic(raw, kSealMagic))
        return Unseal(raw, bytes) ? ERead::Loaded : ERead::Unreadable;
    if (HasMagic(raw, kScrambleMagic)) {
        bytes = Scramble(raw.substr(8));
        return ERead::Loaded;
    }
    bytes.swap(raw);
    return ERead::Loaded;
}

}  // namespace

EUserFile ReadUserFile(LPCWSTR path, std::string& bytes)
{
    switch (ReadWhole(path, bytes)) {
    case ERead::Loaded:
        return EUserFile::Loaded;
    case ERead::Missing:
        return EUserFile::Missing;
    case ERead::Unreadable:
        break;
    }
    platform::sys::SetAsideDamagedFile(path);
    return EUserFile::Damaged;
}

// A parser that returns false makes a readable file count as damaged. A state other than Loaded is
// returned at once, since ReadUserFile has already set a damaged file aside. Without a parser,
// readable is enough.
EUserFile LoadUserFile(LPCWSTR path, const std::function<bool(const std::string& bytes)>& parse)
{
    std::string bytes;
    const EUserFile state = ReadUserFile(path, bytes);
    if (state != EUserFile::Loaded || !parse || parse(bytes))
        return state;
    platform::sys::SetAsideDamagedFile(path);
    return EUserFile::Damaged;
}

// Differs from LoadUserFile in what happens to a damaged file: it is reported and not set aside by
// this function.
EUserFile ReadShippedFile(LPCWSTR path, const std::function<bool(const std::string& bytes)>& parse)
{
    std::string bytes;
    switch (ReadWhole(path, bytes)) {
    case ERead::Missing:
        return EUserFile::Missing;
    case ERead::Loaded:
        if (!parse || parse(bytes))
            return EUserFile::Loaded;
        break;
    case ERead::Unreadable:
        break;
    }
    platform::sys::TellShippedFileDamaged(path);
    return EUserFile::Damaged;
}
