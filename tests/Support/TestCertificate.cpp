/*
 * Builds a P-256 key and a certificate signed with it through OpenSSL, entirely in memory, and
 * hands both out as PEM text that `WriteTo` can save for a server that loads files.
 */
#include "Support/TestCertificate.h"

#include <fstream>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace Testing
{

namespace
{
// Takes ownership of `bio`. The text is copied out first because freeing the BIO frees its buffer
// too.
std::string Drain(BIO* bio)
{
    BUF_MEM* memory = nullptr;
    BIO_get_mem_ptr(bio, &memory);
    std::string text(memory->data, memory->length);
    BIO_free(bio);
    return text;
}
} // namespace

TestIdentity MakeTestIdentity()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // The field counts from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Starts a minute in the past, so a small clock difference does not make it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* names = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(certificate, names, -1);
    // `X509_add_ext` added a copy, so this one is still ours to free.
    X509_EXTENSION_free(names);
    // The signature covers every field set above, so it must come last.
    X509_sign(certificate, key, EVP_sha256());

    TestIdentity identity;
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(out, certificate);
    identity.certificate = Drain(out);
    out = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    identity.key = Drain(out);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return identity;
}

std::filesystem::path TestIdentity::WriteTo(const std::filesystem::path& folder) const
{
    std::ofstream(folder / "server.key", std::ios::binary) << key;
    std::ofstream(folder / "server.pem", std::ios::binary) << certificate;
    return folder / "server.pem";
}

} // namespace Testing
