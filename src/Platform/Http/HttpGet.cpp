#include "Platform/Http/HttpGet.h"

#include <mutex>

#include <curl/curl.h>
#include <openssl/evp.h>

namespace Platform
{

namespace
{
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
    if (sink->body->size() + bytes > sink->maximum)
    {
        sink->overflow = true;
        return 0;
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

void StartCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

HttpResult HttpGet(const std::string& url, long timeoutSeconds, size_t maximumBytes)
{
    StartCurl();
    HttpResult result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        result.error = "cannot start an HTTP request";
        return result;
    }
    Sink sink{&result.body, maximumBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK)
    {
        result.error = sink.overflow ? "the answer is larger than allowed" : curl_easy_strerror(code);
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    return result;
}

std::string Sha256Hex(const std::vector<uint8_t>& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* const HEX = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
    {
        text += HEX[digest[i] >> 4U];
        text += HEX[digest[i] & 0x0FU];
    }
    return text;
}

} // namespace Platform
