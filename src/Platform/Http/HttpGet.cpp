/*
 * Runs blocking HTTP exchanges through libcurl, and uses OpenSSL for key pins and SHA-256 digests.
 * Both gets and the post go through Perform, which settles the pin before any request, sets up a
 * fresh handle, lets the callbacks fill the result and frees the handle before returning. Transfer
 * failures go into the error text, while an answer such as 404 leaves it empty and shows in the
 * status, so callers should ask Ok() or ErrorText() rather than test the error alone.
 */
#include "Platform/Http/HttpGet.h"

#include <mutex>
#include <optional>
#include <string_view>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "CoreLib/Text/Hex.h"

namespace Platform
{

namespace
{
// What Write needs between calls. The body is borrowed from the result, and the flag lets Perform
// tell its own size limit from other write failures.
struct Sink
{
    std::vector<uint8_t>* body;
    size_t maximum;
    bool overflow = false;
};

size_t Write(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // Tested before the chunk is stored, so the body never outgrows the limit: with a limit of 10
    // and 8 bytes held, a chunk of 3 is refused whole and 8 bytes remain.
    if (sink->body->size() + bytes > sink->maximum)
    {
        sink->overflow = true;
        // Taking fewer bytes than offered makes libcurl abort the transfer.
        return 0;
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

/// Keeps the status line of each answer read, so that the last one (after redirects) stays.
size_t Header(char* data, size_t size, size_t count, void* user)
{
    const size_t bytes = size * count;
    // The data has no terminating zero, so the length must come from the arguments.
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/"))
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        {
            line.remove_suffix(1);
        }
        *static_cast<std::string*>(user) = std::string(line);
    }
    // The full count is returned for ignored lines too, since anything else would abort the
    // transfer.
    return bytes;
}

// Writes two digits for each byte, high half first: 0x2F becomes "2f".
std::string Hex(const unsigned char* bytes, size_t length)
{
    static const char* const HEX = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i)
    {
        text += HEX[bytes[i] >> 4U];
        text += HEX[bytes[i] & 0x0FU];
    }
    return text;
}

/// The pin in the form the transfer library checks: "sha256//" and the base64 of the key's digest.
std::optional<std::string> LibraryPin(std::string_view pin)
{
    // The caller's pin is the key itself in hexadecimal, not its digest, so it is decoded and
    // hashed before libcurl can compare it.
    const std::optional<std::vector<std::uint8_t>> key = Core::Hex::ToBytes(pin);
    if (pin.empty() || !key)
    {
        return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(key->data(), key->size(), digest, &length, EVP_sha256(), nullptr);
    // Base64 turns each started group of 3 bytes into 4 characters, and the extra byte holds the
    // closing zero. A SHA-256 digest of 32 bytes becomes 44 characters.
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    const int written = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    return "sha256//" + std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(written));
}

// The global setup must come before the first handle. Threads that make their first request
// together wait here until one of them has finished it.
void StartCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResult Perform(const std::string& url, const HttpOptions& options, const std::vector<uint8_t>* postBody,
                   const std::string& contentType)
{
    StartCurl();
    HttpResult result;
    std::optional<std::string> pin;
    if (options.pinnedPublicKey)
    {
        // Plain http presents no server key, so a pin could not be checked there.
        if (!url.starts_with("https://"))
        {
            result.error = "a pinned request needs an https address";
            return result;
        }
        pin = LibraryPin(*options.pinnedPublicKey);
        if (!pin)
        {
            result.error = "the pinned public key is empty or not hexadecimal";
            return result;
        }
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        result.error = "cannot start an HTTP request";
        return result;
    }
    // The sink, like the pin and the result, must stay in place until the transfer ends, because
    // the callbacks write through the pointers given to the handle.
    Sink sink{&result.body, options.maximumBytes};
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets are limited separately, so an answer cannot send the request on to another
    // kind of address, such as "file".
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.certificateAuthorityFile.empty())
    {
        curl_easy_setopt(curl, CURLOPT_CAINFO, options.certificateAuthorityFile.c_str());
    }
    if (pin)
    {
        curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pin->c_str());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.statusLine);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    if (options.connectTimeoutSeconds > 0)
    {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    }
    // Keeps libcurl from using signals for its timeouts, which do not go well with requests on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // When redirects are not followed, a 302 comes back as the answer itself, with its status and
    // no error text, and Ok() is false. When they are, a sixth redirect fails the transfer.
    const bool follow = options.followRedirects && postBody == nullptr;
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
    if (follow)
    {
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    }
    if (postBody == nullptr && !options.contentType.empty())
    {
        const std::string header = "Content-Type: " + options.contentType;
        headers = curl_slist_append(headers, header.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    if (postBody != nullptr)
    {
        const std::string header = "Content-Type: " + contentType;
        headers = curl_slist_append(headers, header.c_str());
        // An empty "Expect" keeps the body in the first round trip.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the body, so the caller's vector must live
        // through the transfer. The size is given separately because the body may contain zero
        // bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK)
    {
        // An exceeded limit would otherwise read as a general write error.
        result.error = sink.overflow ? "the answer is larger than allowed" : curl_easy_strerror(code);
    }
    // Read even after a failure and before the handle goes. A body cut off half-way can leave
    // status 200 beside an error text, which is why Ok() tests both.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    // The handle refers to this list, so it is freed after the handle; a null list is fine.
    curl_slist_free_all(headers);
    return result;
}
} // namespace

std::string HttpResult::ErrorText() const
{
    // The error comes first, so a transfer that broke after a 200 still gives its reason.
    if (!error.empty() || Ok())
    {
        return error;
    }
    return statusLine.empty() ? "HTTP " + std::to_string(status) : statusLine;
}

HttpResult HttpGet(const std::string& url, long timeoutSeconds, size_t maximumBytes)
{
    HttpOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maximumBytes = maximumBytes;
    return Perform(url, options, nullptr, {});
}

HttpResult HttpGet(const std::string& url, const HttpOptions& options)
{
    return Perform(url, options, nullptr, {});
}

HttpResult HttpPost(const std::string& url, const std::vector<uint8_t>& body, const std::string& contentType,
                    const HttpOptions& options)
{
    return Perform(url, options, &body, contentType);
}

std::string PublicKeyPin(const std::string& certificatePem)
{
    // Reads the caller's text in place without a copy, so the text must outlive this object.
    BIO* input = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    X509* certificate = input != nullptr ? PEM_read_bio_X509(input, nullptr, nullptr, nullptr) : nullptr;
    std::string pin;
    if (certificate != nullptr)
    {
        unsigned char* der = nullptr;
        // With der null, OpenSSL allocates the buffer itself, and it must go back through
        // OPENSSL_free. The key is only borrowed from the certificate and is not freed separately.
        const int length = i2d_PUBKEY(X509_get0_pubkey(certificate), &der);
        if (length > 0)
        {
            pin = Hex(der, static_cast<size_t>(length));
        }
        OPENSSL_free(der);
        X509_free(certificate);
    }
    BIO_free(input);
    return pin;
}

std::string Sha256Hex(const std::vector<uint8_t>& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return Hex(digest, length);
}

} // namespace Platform
