#pragma once
/// A blocking HTTP GET of one address into memory, for work that runs off the
/// main thread (content downloads). It never throws for network trouble: the
/// outcome says what happened.

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

struct HttpResult
{
    /// The HTTP status, or 0 when no answer came.
    long status = 0;
    std::vector<uint8_t> body;
    std::string error;
    bool Ok() const { return status >= 200 && status < 300 && error.empty(); }
};

/// Fetches `url` with a whole-request time limit; bodies larger than `maximumBytes` are cut off and fail.
HttpResult HttpGet(const std::string& url, long timeoutSeconds = 20, size_t maximumBytes = 512U * 1024U * 1024U);

/// SHA-256 of bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::vector<uint8_t>& bytes);

} // namespace Platform
