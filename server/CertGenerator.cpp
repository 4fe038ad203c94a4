/*
 * Makes a self-signed P-256 certificate and its key as two PEM files, and checks a certificate
 * file for nearing expiry. Generation builds the certificate in memory, signs it as the last
 * change, and only then touches the disk, key file first. The key, the certificate and the open
 * files are held by unique_ptr, so a throw from Fail on the way releases them.
 */
#include "CertGenerator.h"

#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <sys/stat.h>

namespace Server {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("gen-cert: ") + what);
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// The certificate is given as both issuer and subject because it signs itself. The "hash" value of
// the key identifier is worked out from its public key, so that key must be set before.
// X509_add_ext stores a copy, which is why the extension is freed here.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) Fail("extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

} // namespace

void CertGenerator::Generate(const std::filesystem::path& certPath, const std::filesystem::path& keyPath,
                             int validDays) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key) Fail("key generation");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!cert) Fail("certificate");
    // Versions count from zero, so 2 means X.509 v3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_new(), BN_free);
    if (!bn || BN_rand(bn.get(), 120, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1) Fail("serial");
    BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get()));
    // An hour in the past, so a client whose clock runs slightly behind does not see the
    // certificate as not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(validDays) * 86400);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Pinvale test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    // The signature covers the fields set above; changing one after this line would make it
    // invalid.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) Fail("signing");

    if (certPath.has_parent_path()) std::filesystem::create_directories(certPath.parent_path());
    if (keyPath.has_parent_path()) std::filesystem::create_directories(keyPath.parent_path());
    {
        // The key file is created owner-only before anything is written to it.
        mode_t old = umask(077);
        std::unique_ptr<FILE, FileCloser> f(std::fopen(keyPath.c_str(), "wb"));
        // fopen asks for mode 0666 and the mask 077 leaves 0600. The mask belongs to the whole
        // process, so it is put back before the result is even checked.
        umask(old);
        if (!f) Fail("cannot write the key file");
        if (PEM_write_PrivateKey(f.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
            Fail("key file");
    }
    std::unique_ptr<FILE, FileCloser> f(std::fopen(certPath.c_str(), "wb"));
    if (!f) Fail("cannot write the certificate file");
    if (PEM_write_X509(f.get(), cert.get()) != 1) Fail("certificate file");
}

std::string CertGenerator::ExpiryWarning(const std::filesystem::path& certPath, int64_t nowSeconds,
                                         int warnDays) {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(certPath.c_str(), "rb"));
    if (!f) return {};
    std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_X509(f.get(), nullptr, nullptr, nullptr),
                                                     X509_free);
    if (!cert) return {};
    std::unique_ptr<ASN1_TIME, decltype(&ASN1_TIME_free)> now(
        ASN1_TIME_set(nullptr, static_cast<time_t>(nowSeconds)), ASN1_TIME_free);
    int days = 0, seconds = 0;
    // The difference runs from now to the end date, and both parts carry the same sign. An end 12
    // hours ago gives 0 days and -43200 seconds, so days alone would not show it as expired.
    if (!now || ASN1_TIME_diff(&days, &seconds, now.get(), X509_get0_notAfter(cert.get())) != 1) return {};
    if (days < 0 || (days == 0 && seconds <= 0))
        return fmt::format("the TLS certificate {} has expired ({} days ago): clients will refuse it",
                           certPath.string(), -days);
    // These are whole days: 13 days and 23 hours count as 13 and warn at the default of 14, while
    // 14 full days do not.
    if (days < warnDays)
        return fmt::format("the TLS certificate {} expires in {} days", certPath.string(), days);
    return {};
}

} // namespace Server
