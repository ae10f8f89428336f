#pragma once
/// A fresh key and a self-signed certificate for the loopback address, for
/// HTTPS servers that tests run on 127.0.0.1.

#include <filesystem>
#include <string>

namespace Testing
{

struct TestIdentity
{
    /// PEM text of the certificate (subject and alternative name 127.0.0.1, valid for an hour).
    std::string certificate;
    /// PEM text of its private key.
    std::string key;

    /// Writes both into `folder` as "server.pem" and "server.key"; the certificate's path.
    std::filesystem::path WriteTo(const std::filesystem::path& folder) const;
};

TestIdentity MakeTestIdentity();

} // namespace Testing
