/*
 * Builds a two-certificate chain with OpenSSL and writes it out as PEM files. The constructor
 * makes the folder, then a self-signed root, then a server certificate signed with the root's key,
 * and finally writes both certificates and the server key. The root's key is never written, so
 * nothing more can be signed once the constructor ends. Require turns failures into exceptions,
 * and the smart pointers release the OpenSSL objects on the way out.
 */
#include "tests/peers/TestCertificateAuthority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace peers {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test CA: ") + what);
}

Key MakeKey() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Require(key != nullptr, "key generation failed");
    return key;
}

// The context names issuer and subject because values such as "hash" and "keyid" are computed from
// those certificates. X509_add_ext stores a copy, so the extension made here is freed afterwards.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr, "bad extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (self-signed without `issuer`).
Certificate MakeCertificate(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                            long serial) {
    Certificate certificate(X509_new());
    X509* x = certificate.get();
    // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    // Valid from an hour ago until 24 hours from now, which leaves room for small clock
    // differences.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    // Without an issuer the certificate is its own signer. The subject name has to be filled in by
    // now, as it is copied into the issuer field.
    X509* signer = issuer != nullptr ? issuer : x;
    X509_set_issuer_name(x, X509_get_subject_name(signer));
    if (issuer == nullptr) {
        AddExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        // Hashes the public key, so X509_set_pubkey must have run before.
        AddExtension(x, signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(x, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(x, signer, NID_ext_key_usage, "serverAuth");
        // Clients check the host they dialled against this list; an address needs an IP entry, not
        // a DNS one.
        AddExtension(x, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        // Copies the key identifier of the issuer, which therefore must already carry the one
        // added in the branch above.
        AddExtension(x, signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers all the fields and extensions set before.
    // X509_sign returns the signature's length, or 0 on failure.
    Require(X509_sign(x, issuerKey, EVP_sha256()) > 0, "signing failed");
    return certificate;
}

template <class Write>
void WritePem(const std::string& path, Write&& write) {
    FILE* file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr, "cannot write a PEM file");
    // The result is kept until the file is closed, so a failed write does not leave the handle
    // open when Require throws.
    const bool ok = write(file);
    std::fclose(file);
    Require(ok, "PEM output failed");
}

std::string MakeFolder() {
    const char* root = std::getenv("VANTLE_TEST_TMP");
    const std::filesystem::path base =
        root != nullptr ? root : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(base);
    std::string pattern = (base / "test-ca-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
    // afterwards.
    Require(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
    return pattern;
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority() : folder_(MakeFolder()) {
    caPath_ = folder_ + "/ca.pem";
    certificatePath_ = folder_ + "/server.pem";
    keyPath_ = folder_ + "/server.key";
    const Key caKey = MakeKey();
    const Certificate ca = MakeCertificate("netlib test CA", caKey.get(), nullptr, caKey.get(), 1);
    const Key serverKey = MakeKey();
    const Certificate server = MakeCertificate("127.0.0.1", serverKey.get(), ca.get(), caKey.get(), 2);
    WritePem(caPath_, [&](FILE* file) { return PEM_write_X509(file, ca.get()) == 1; });
    WritePem(certificatePath_, [&](FILE* file) { return PEM_write_X509(file, server.get()) == 1; });
    WritePem(keyPath_, [&](FILE* file) {
        return PEM_write_PrivateKey(file, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
}

TestCertificateAuthority::~TestCertificateAuthority() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace peers
