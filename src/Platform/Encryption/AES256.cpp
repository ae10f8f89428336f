/*
 * Encrypts and decrypts whole byte arrays through one routine over OpenSSL's EVP interface, with a
 * flag that picks the direction. Output is returned only once the final step has succeeded; a
 * failed cipher call throws EncryptionError instead. The self-test sends a sentence through the
 * same two public methods, with a key taken from the settings.
 */
#include "Platform/Encryption/AES256.h"

#include <memory>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "CoreLib/Text/Hex.h"
#include "Platform/Settings/Settings.h"

namespace Platform::Encryption
{

namespace
{
struct ContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

AES256::Bytes Transform(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key, bool encrypt)
{
    // OpenSSL receives a bare pointer and reads 32 bytes from it, so a shorter key would be read
    // past its end.
    if (key.size() != AES256::KeySize)
    {
        throw EncryptionError(fmt::format("the key must be {} bytes, not {}", AES256::KeySize, key.size()));
    }
    // Freed on every way out, failures included.
    const std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    {
        throw EncryptionError("the cipher could not be set up");
    }
    // The spare block leaves room for padding: 20 bytes of input get a buffer of 36 and encrypt to
    // 32, and 16 bytes also encrypt to 32, filling the buffer exactly.
    AES256::Bytes out(data.size() + AES256::BlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1)
    {
        throw EncryptionError("the data could not be transformed");
    }
    int last = 0;
    // Encrypting writes the padded last block here; decrypting checks the padding and strips it.
    // It has to continue right after the bytes the update produced, hence the offset.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1)
    {
        throw EncryptionError(encrypt ? "the last block could not be padded"
                                      : "the ciphertext is not whole blocks or its padding is corrupt");
    }
    // Cuts the buffer down to the bytes really produced; without this the result would end in
    // leftover zeros.
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}
} // namespace

AES256::Bytes AES256::Encrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key)
{
    return Transform(data, key, true);
}

AES256::Bytes AES256::Decrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key)
{
    return Transform(data, key, false);
}

std::string AES256::getString(std::span<const std::uint8_t> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

void AES256::TestEncryption(const Settings& settings)
{
    const std::string& text = settings.encryptionTestKey;
    // Two digits make one byte, so 64 digits give exactly the 32 bytes that Transform demands. An
    // empty setting fails here as well.
    if (text.size() != KeySize * 2)
    {
        throw EncryptionError(fmt::format("the self-test key must be {} hexadecimal digits", KeySize * 2));
    }
    const std::optional<Bytes> key = Core::Hex::ToBytes(text);
    if (!key)
    {
        throw EncryptionError("the self-test key must be hexadecimal digits");
    }
    const std::string sentence = "Testing AES Encryption and Decryption Methods";
    const Bytes plain(sentence.begin(), sentence.end());
    Decrypt(Encrypt(plain, *key), *key);
}

} // namespace Platform::Encryption
