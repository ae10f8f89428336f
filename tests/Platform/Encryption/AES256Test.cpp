/*
 * Checks AES256 against fixed key, plain and cipher triples, then its padding, its round trips and
 * its failures. Test data is written as hex text and turned into bytes by FromHex before it
 * reaches Encrypt and Decrypt. The last test also drives TestEncryption through the key held in
 * Settings, from absent to malformed to usable.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Encryption/AES256.h"
#include "Platform/Settings/Settings.h"

using Platform::Encryption::AES256;
using Platform::Encryption::EncryptionError;

namespace
{
// Takes two digits at a time, so "0a10" becomes the bytes 10 and 16. The text must have an even
// length, or the last digit would become a byte by itself.
AES256::Bytes FromHex(const std::string& hex)
{
    AES256::Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}
} // namespace

TEST(AES256Test, PublishedBlockVectorsComeFirstAndAWholeBlockGainsAPaddingBlock)
{
    const struct
    {
        const char* key;
        const char* plain;
        const char* cipher;
    } vectors[] = {
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "6bc1bee22e409f96e93d7e117393172a",
         "f3eed1bdb5d2a03c064b5a7e3db181f8"},
    };
    for (const auto& vector : vectors)
    {
        const auto key = FromHex(vector.key);
        const auto plain = FromHex(vector.plain);
        const auto cipher = AES256::Encrypt(plain, key);
        // A full 16-byte block gains another 16 of padding, which makes 32. This has to be an
        // ASSERT because the iterators below step 16 bytes into the result.
        ASSERT_EQ(cipher.size(), 32U) << vector.key;
        EXPECT_EQ(AES256::Bytes(cipher.begin(), cipher.begin() + 16), FromHex(vector.cipher)) << vector.key;
        // The padding block is sixteen bytes of 16 under the same key, so it reads back as such.
        const AES256::Bytes padding(cipher.begin() + 16, cipher.end());
        const AES256::Bytes sixteens(16, 16);
        // The sixteens are themselves padded to two blocks, so just the first is compared. It can
        // equal the second block above only if a block's result does not depend on the block
        // before it.
        const auto paddingAlone = AES256::Encrypt(sixteens, key);
        EXPECT_EQ(AES256::Bytes(paddingAlone.begin(), paddingAlone.begin() + 16), padding) << vector.key;
        EXPECT_EQ(AES256::Decrypt(cipher, key), plain) << vector.key;
    }
}

TEST(AES256Test, LengthsRoundUpToTheNextWholeBlockAndReadBack)
{
    const auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const struct
    {
        // Padding is at least one byte: 45 gains 3 to reach 48, while 48 gains a whole 16 to reach
        // 64.
        std::size_t plain;
        std::size_t cipher;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {45, 48}, {48, 64}};
    for (const auto& entry : cases)
    {
        AES256::Bytes plain(entry.plain);
        for (std::size_t i = 0; i < plain.size(); ++i)
        {
            // Gives 1, 8, 15 and so on, wrapping at 256 without a repeat in these lengths, so a
            // lost or swapped byte shows.
            plain[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        const auto cipher = AES256::Encrypt(plain, key);
        EXPECT_EQ(cipher.size(), entry.cipher) << entry.plain;
        EXPECT_EQ(AES256::Decrypt(cipher, key), plain) << entry.plain;
    }
    const std::string text = "Grüße";
    EXPECT_EQ(AES256::getString(AES256::Decrypt(AES256::Encrypt(AES256::Bytes(text.begin(), text.end()), key), key)),
              text);
}

TEST(AES256Test, BadKeysCorruptCiphertextAndMissingSelfTestKeysThrow)
{
    const auto key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const AES256::Bytes shortKey(16, 1);
    const AES256::Bytes plain(20, 9);
    EXPECT_THROW(AES256::Encrypt(plain, shortKey), EncryptionError);
    // The ciphertext is made with the good key, which leaves the short key as the reason for the
    // throw.
    EXPECT_THROW(AES256::Decrypt(AES256::Encrypt(plain, key), shortKey), EncryptionError);

    auto cipher = AES256::Encrypt(plain, key);
    // 20 bytes encrypt to 32, and dropping one leaves 31, which is no whole number of blocks.
    EXPECT_THROW(AES256::Decrypt(AES256::Bytes(cipher.begin(), cipher.end() - 1), key), EncryptionError);
    cipher.back() ^= 0x5a; // scrambles the last block, and with it the padding
    EXPECT_THROW(AES256::Decrypt(cipher, key), EncryptionError);

    Platform::Settings settings;
    EXPECT_THROW(AES256::TestEncryption(settings), EncryptionError);
    // The length of 64 digits is right here, but "g" is not hexadecimal.
    settings.encryptionTestKey = std::string(63, 'a') + "g";
    EXPECT_THROW(AES256::TestEncryption(settings), EncryptionError);
    // The capital F at the end shows that digits of either case are accepted.
    settings.encryptionTestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1F";
    EXPECT_NO_THROW(AES256::TestEncryption(settings));
}
