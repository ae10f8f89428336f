#pragma once
/// Whole-array AES-256 encryption for developer use: a 32-byte key, 16-byte
/// blocks, each block on its own (no chaining, no initialisation vector) and
/// PKCS#7 padding, so the ciphertext is always one to sixteen bytes longer
/// than the plaintext, rounded up to a whole block.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform
{
struct Settings;
}

namespace Platform::Encryption
{

/// A cipher failure: a key that is not 32 bytes, a ciphertext that is not whole blocks, or corrupt padding.
class EncryptionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class AES256
{
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t BlockSize = 16;

    static Bytes Encrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key);
    static Bytes Decrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key);

    /// The bytes read as UTF-8 text.
    static std::string getString(std::span<const std::uint8_t> bytes);

    /// Encrypts a fixed sentence with the self-test key of the settings (64 hexadecimal digits) and decrypts it
    /// again. A missing or malformed key, or any cipher failure, throws `EncryptionError`.
    static void TestEncryption(const Settings& settings);
};

} // namespace Platform::Encryption
