/*
 * Builds a small certificate chain with OpenSSL for HTTPS tests: a self-signed authority, then a
 * server certificate signed with the authority's key. Both go through NewCertificate(), which
 * fills in the fields, adds the extensions and signs, and WritePem() stores the results in a
 * folder from MakeTempFolder(). Failures caught by Check() surface as exceptions, while the
 * unique_ptr aliases release the keys and certificates.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Engine::Testing {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("OpenSSL: ") + what);
}

KeyPtr NewKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    // The context tells OpenSSL which certificates the value refers to: "hash" is computed from
    // the subject's public key, and "keyid" is copied from the issuer's key identifier. The public
    // key must therefore be set before extensions are added.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension made here is still ours to free. Position -1
    // appends it.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

struct Extension {
    int nid;
    std::string value;
};

// A certificate for `key` named `commonName`, signed by issuerKey (issuer null: self-signed).
CertPtr NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
                       const std::vector<Extension>& extensions) {
    CertPtr cert(X509_new());
    Check(cert != nullptr, "certificate");
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Validity starts an hour in the past, so a slightly slow clock does not reject the
    // certificate, and ends a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    for (const Extension& extension : extensions)
        AddExtension(cert.get(), issuer ? issuer : cert.get(), extension.nid, extension.value.c_str());
    // Signing comes last because the signature covers all the fields and extensions set above.
    Check(X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0, "signing");
    return cert;
}

void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    FILE* file = std::fopen(path.c_str(), "w");
    Check(file != nullptr, "open PEM file");
    const bool ok = cert ? PEM_write_X509(file, cert) == 1
                         : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // The file is closed before the result is checked, so a failed write does not leak the handle
    // when Check() throws.
    std::fclose(file);
    Check(ok, "write PEM");
}

}  // namespace

std::filesystem::path MakeTempFolder(const std::string& prefix) {
    const char* root = std::getenv("VANTLE_TEST_TMP");
    const std::filesystem::path base =
        root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    Check(::mkdtemp(buffer.data()) != nullptr, "temporary folder");
    return std::filesystem::path(buffer.data());
}

TestCertificates::TestCertificates(const std::string& serverName) : folder_(MakeTempFolder("web-tls-")) {
    // The authority is made first: the server certificate takes its issuer name and key identifier
    // from it and is signed with caKey, which is never written to disk.
    const KeyPtr caKey = NewKey();
    const CertPtr ca = NewCertificate(caKey.get(), "Vantle Test CA", nullptr, caKey.get(), 1,
                                      {{NID_subject_key_identifier, "hash"},
                                       {NID_basic_constraints, "critical,CA:TRUE"},
                                       {NID_key_usage, "critical,keyCertSign,cRLSign"}});
    const KeyPtr serverKey = NewKey();
    const CertPtr server = NewCertificate(serverKey.get(), "loopback", ca.get(), caKey.get(), 2,
                                          {{NID_subject_alt_name, serverName},
                                           {NID_basic_constraints, "critical,CA:FALSE"},
                                           {NID_ext_key_usage, "serverAuth"},
                                           {NID_authority_key_identifier, "keyid"}});
    WritePem(folder_ / "ca.pem", ca.get(), nullptr);
    WritePem(folder_ / "server.pem", server.get(), nullptr);
    WritePem(folder_ / "server.key", nullptr, serverKey.get());
}

TestCertificates::~TestCertificates() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace Engine::Testing
