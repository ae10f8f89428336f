#pragma once
/// Blocking HTTP exchanges of one address into memory, for work that runs off
/// the main thread. They never throw for network trouble: the outcome says what
/// happened. Only "http" and "https" addresses are fetched, and an "https"
/// address is always verified against the system's certificate authorities
/// (or the caller's), and its key also matched against a pin when one is given.

#include <cstdint>
#include <optional>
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
    /// The status line of the last answer, such as "HTTP/1.1 404 Not Found", without its line end.
    std::string statusLine;
    bool Ok() const { return status >= 200 && status < 300 && error.empty(); }
    /// Why the request failed, for a log: the error when there is one, otherwise the status line of an answer
    /// that is not a success (or its bare status when the line did not come); empty for a success.
    std::string ErrorText() const;
};

struct HttpOptions
{
    /// The limit of the whole exchange; 0 waits without limit.
    long timeoutSeconds = 20;
    /// The limit of reaching the host; 0 leaves the library's own.
    long connectTimeoutSeconds = 0;
    /// Bodies larger than this are cut off and fail.
    size_t maximumBytes = 512U * 1024U * 1024U;
    bool followRedirects = true;
    /// A file of certificate authorities trusted in place of the system's (a test server's own); empty: the
    /// system's.
    std::string certificateAuthorityFile;
    /// When set, an answer counts only from a server whose certificate passes the usual verification and whose
    /// public key (the DER form of its SubjectPublicKeyInfo, as hexadecimal text of either case) is this pin. An
    /// empty or malformed pin, or an address that is not "https", is refused without a request.
    std::optional<std::string> pinnedPublicKey;
    /// Sent as the "Content-Type" header of a GET when not empty; a post names its own.
    std::string contentType;
};

/// Fetches `url` with a whole-request time limit; bodies larger than `maximumBytes` are cut off and fail.
HttpResult HttpGet(const std::string& url, long timeoutSeconds = 20, size_t maximumBytes = 512U * 1024U * 1024U);
HttpResult HttpGet(const std::string& url, const HttpOptions& options);

/// Posts `body` with the given content type. A redirect is never followed, whatever the options say: a
/// redirected post would either lose its body or resend it somewhere the caller did not choose.
HttpResult HttpPost(const std::string& url, const std::vector<uint8_t>& body, const std::string& contentType,
                    const HttpOptions& options);

/// The public key of a PEM certificate as a pin for `HttpOptions::pinnedPublicKey`; empty when it does not read.
std::string PublicKeyPin(const std::string& certificatePem);

/// SHA-256 of bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::vector<uint8_t>& bytes);

} // namespace Platform
