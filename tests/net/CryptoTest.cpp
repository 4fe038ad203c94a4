// The helpers must agree byte for byte with the reference tools, which the server side and the
// packaging step may use in place of this code.
#include "net/protocol/AESEncryptUtil.h"
#include "net/protocol/Base64EncodeUtil.h"
#include "net/protocol/EncryptConst.h"
#include "net/protocol/ProtoReadException.h"
#include "net/protocol/ZlibHelper.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace ProjectApp::Protocol;

namespace {
// Key and IV are 16 bytes each: AES-128 takes a key of that length, and CBC needs an IV of one
// block.
const std::string kKey = "k3Y-for-tests-01";
const std::string kIv = "iv-for-tests-002";

using TestSupport::Hex;

// Runs a shell command and returns its standard output byte for byte. It throws if the command
// cannot be started or ends with an error, so a missing tool fails the test and its partial output
// is never taken as the expected value.
std::string RunTool(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buf[4096];
    std::size_t n;
    // Appends by the count read and not as a C string, because ciphertext may contain NUL bytes.
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
    return out;
}

// A file that lives as long as the object, for tools that read their input from a path. The
// process id keeps parallel test runs apart, and the counter keeps files within one run apart.
class TempFile {
public:
    explicit TempFile(const std::string& content) {
        path_ = std::filesystem::temp_directory_path() /
                ("pinvale-net-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a tool opens the file.
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// Repeatable text of printable characters, from '!' to 'z'. It contains no NUL, so cutting off
// zero padding gives back exactly the input.
std::string Sample(std::size_t size) {
    std::string s;
    for (std::size_t i = 0; i < size; ++i)
        s += static_cast<char>('!' + (i * 7 % 90));
    return s;
}
} // namespace

TEST(AESEncryptUtil, AgreesWithOpensslOnZeroPaddedInput) {
    // Sizes around the block edge: empty, one byte, one short of a block, a whole block, one over,
    // and many blocks.
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        SCOPED_TRACE(size);
        const std::string plain = Sample(size);
        std::string padded = plain;
        // Rounds up to whole blocks with zeros: 17 becomes 32, while 16 and 0 stay as they are, so
        // no extra block is added. openssl is then told not to pad again.
        padded.resize((size + 15) / 16 * 16, '\0');
        TempFile in(padded);
        const std::string expected = RunTool("openssl enc -aes-128-cbc -nopad -K " + Hex(kKey) + " -iv " +
                                             Hex(kIv) + " -in " + in.Path());

        const std::string cipher = AESEncryptUtil::Encrypt(plain, kKey, kIv);
        EXPECT_EQ(Hex(cipher), Hex(expected));
        // Decrypts the tool's output and not our own, so a mistake made the same way in both
        // directions would still be found.
        EXPECT_EQ(AESEncryptUtil::Decrypt(
                      std::span(reinterpret_cast<const std::uint8_t*>(expected.data()), expected.size()),
                      kKey, kIv),
                  plain);

        TempFile cipherFile(cipher);
        EXPECT_EQ(Base64EncodeUtil::Encode(cipher), RunTool("openssl base64 -A -in " + cipherFile.Path()));
        EXPECT_EQ(Base64EncodeUtil::Decode(Base64EncodeUtil::Encode(cipher)), cipher);
    }
}

TEST(AESEncryptUtil, CutsAtTheFirstNulOnlyPastTheFirstCharacter) {
    const auto roundTrip = [](const std::string& plain) {
        const std::string c = AESEncryptUtil::Encrypt(plain, kKey, kIv);
        return AESEncryptUtil::Decrypt(std::span(reinterpret_cast<const std::uint8_t*>(c.data()), c.size()),
                                       kKey, kIv);
    };
    // The explicit length is needed: built from the literal alone, the string would end at the
    // first NUL.
    EXPECT_EQ(roundTrip(std::string("ab\0cd", 5)), "ab");
    // A NUL in first place is kept, with the padding behind it.
    EXPECT_EQ(roundTrip(std::string("\0x", 2)), std::string("\0x", 2) + std::string(14, '\0'));
}

// Each thread keeps its cipher contexts keyed between calls: a new key or IV must still count.
TEST(AESEncryptUtil, FollowsEveryChangeOfKeyAndIv) {
    const std::string otherKey = "another-key-0016", otherIv = "another-iv-00016";
    const std::string plain = Sample(40);
    const auto decrypt = [](const std::string& c, std::string_view key, std::string_view iv) {
        return AESEncryptUtil::Decrypt(std::span(reinterpret_cast<const std::uint8_t*>(c.data()), c.size()),
                                       key, iv);
    };
    // The calls switch the key alone, then the IV alone, then go back to the first pair. A context
    // that kept an old key or IV would give a wrong result in one of these steps.
    const std::string a = AESEncryptUtil::Encrypt(plain, kKey, kIv);
    const std::string b = AESEncryptUtil::Encrypt(plain, otherKey, kIv);
    const std::string c = AESEncryptUtil::Encrypt(plain, kKey, otherIv);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(AESEncryptUtil::Encrypt(plain, kKey, kIv), a);
    EXPECT_EQ(decrypt(b, otherKey, kIv), plain);
    EXPECT_EQ(decrypt(a, kKey, kIv), plain);
    // A wrong key does not throw: CBC carries no integrity check, so the result is merely
    // different text.
    EXPECT_NE(decrypt(a, otherKey, kIv), plain);
    EXPECT_EQ(decrypt(c, kKey, otherIv), plain);
}

TEST(AESEncryptUtil, RefusesCiphertextThatIsNotWholeBlocks) {
    // Five characters are padded to one block of 16 bytes; the span below passes 15 of them.
    const std::string c = AESEncryptUtil::Encrypt("hello", kKey, kIv);
    EXPECT_THROW(
        AESEncryptUtil::Decrypt(std::span(reinterpret_cast<const std::uint8_t*>(c.data()), 15), kKey, kIv),
        ProtoReadException);
}

TEST(EncryptConst, UsesTheConfiguredKeyAndRefusesBadLengths) {
    // The refused call comes first; the valid pair set afterwards is the one used by the calls
    // that take no key.
    EXPECT_THROW(EncryptConst::Set("short", kIv), std::invalid_argument);
    EncryptConst::Set(kKey, kIv);
    EXPECT_EQ(AESEncryptUtil::DecryptFromBase64(AESEncryptUtil::EncryptToBase64("{\"a\":1}")), "{\"a\":1}");
    EXPECT_EQ(AESEncryptUtil::Encrypt("x"), AESEncryptUtil::Encrypt("x", kKey, kIv));
}

TEST(Base64EncodeUtil, RejectsMalformedText) {
    // Spaces and line breaks are skipped: YWJj gives "abc" and ZA== gives "d".
    EXPECT_EQ(Base64EncodeUtil::Decode("YW Jj\nZA=="), "abcd");
    // In order: an incomplete group, padding before a character, too much padding, a character
    // outside the alphabet, and more data after the padding.
    for (const char* bad : {"YWJ", "YW=j", "Y===", "YWJj*", "YQ==YQ=="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Base64EncodeUtil::Decode(bad), ProtoReadException);
    }
}

TEST(ZlibHelper, InflatesPythonZlibOutput) {
    // Non-ASCII bytes and a long run of one letter test both exact byte handling and real
    // compression.
    const std::string text =
        "{\"levels\":[1,2,3],\"name\":\"\xe4\xb8\xad\xe6\x96\x87\"}" + std::string(300, 'x');
    TempFile in(text);
    // DecompressString expects Base64 around the zlib stream, so the Python side encodes its
    // output the same way.
    const std::string packed = RunTool(
        "python3 -c 'import sys,zlib,base64;sys.stdout.write(base64.b64encode(zlib.compress(open(sys.argv[1],"
        "\"rb\").read(),9)).decode())' " +
        in.Path());
    EXPECT_EQ(ZlibHelper::DecompressString(packed), text);
    EXPECT_EQ(ZlibHelper::DecompressString(ZlibHelper::CompressString(text)), text);
}

TEST(ZlibHelper, RejectsCorruptOrTruncatedStreams) {
    // Decoded to raw bytes first, so that the damage is done to the zlib stream while the Base64
    // around it stays valid.
    const std::string packed = Base64EncodeUtil::Decode(ZlibHelper::CompressString(std::string(2000, 'q')));
    EXPECT_THROW(ZlibHelper::DecompressString(Base64EncodeUtil::Encode(packed.substr(0, packed.size() / 2))),
                 ProtoReadException);
    EXPECT_THROW(ZlibHelper::DecompressString(Base64EncodeUtil::Encode("not zlib at all")),
                 ProtoReadException);
    // A complete stream followed by extra bytes is refused too, not cut at its end.
    EXPECT_THROW(ZlibHelper::DecompressString(Base64EncodeUtil::Encode(packed + "junk")), ProtoReadException);
}

TEST(ZlibHelper, StopsAtTheOutputLimit) {
    // A few kilobytes that claim 64 MiB: inflation stops at the limit instead of holding it all.
    const std::string bomb = ZlibHelper::CompressString(std::string(std::size_t(64) << 20, '\0'));
    // Deflate shrinks at most about 1032 to 1, so 64 MiB needs some 65,000 bytes, or about 87,000
    // characters in Base64.
    EXPECT_LT(bomb.size(), 100'000u);
    // The limit is 1 << 20, or 1 MiB, a 64th of the real size.
    EXPECT_THROW(ZlibHelper::DecompressString(bomb, 1 << 20), ProtoReadException);
    const std::string text(5000, 'z');
    // The limit is inclusive: 5000 bytes pass with a limit of 5000 and fail with 4999.
    EXPECT_EQ(ZlibHelper::DecompressString(ZlibHelper::CompressString(text), text.size()), text);
    EXPECT_THROW(ZlibHelper::DecompressString(ZlibHelper::CompressString(text), text.size() - 1),
                 ProtoReadException);
}
