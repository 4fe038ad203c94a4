/*
 * Exercises two layers of the protocol: binary frames made and opened by EncodeBinary and
 * DecodeBinary, and JSON text that ReadS2C and ReadC2S turn into message objects. A frame is one
 * length byte, that many filler bytes, then ciphertext in whole 16-byte blocks. The fixture sets
 * the key and IV and fills the registry before each test, since messages are looked up there by
 * their type name. Unreadable input on either layer must end in a ProtoReadException.
 */
#include "net/protocol/EncryptConst.h"
#include "net/protocol/LoginProto.h"
#include "net/protocol/ProtoCatalogue.h"
#include "net/protocol/ProtoEnvelope.h"
#include "net/protocol/ProtoReadException.h"

#include <gtest/gtest.h>

using namespace ProjectApp::Protocol;

namespace {
constexpr std::string_view kPackage = "com.nuvotaro.pinvale";

class ProtoEnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        EncryptConst::Set("envelope-key-016", "envelope-iv-0016");
        ProtoCatalogue::RegisterAll(registry);
    }
    ProtoRegistry registry;
};
} // namespace

TEST_F(ProtoEnvelopeTest, BinaryFrameCarriesFillerThenCiphertext) {
    C2S_heartbeat beat;
    const std::string json = beat.ToJson();
    const auto frame = ProtoEnvelope::EncodeBinary(beat.type, json, kPackage);
    // The names have 13 and 20 characters, so n is 33 here; filler is frame[1] to frame[33] and
    // the ciphertext starts at frame[34].
    const std::size_t n = (beat.type.size() + kPackage.size()) % 256;
    ASSERT_EQ(frame[0], n);
    for (std::size_t i = 1; i <= n; ++i)
        EXPECT_NE(ProtoEnvelope::FillerAlphabet.find(static_cast<char>(frame[i])), std::string_view::npos);
    EXPECT_EQ((frame.size() - 1 - n) % 16, 0u);
    EXPECT_EQ(ProtoEnvelope::DecodeBinary(frame), json);
}

TEST_F(ProtoEnvelopeTest, FillerLengthWrapsAt256) {
    // 250 + 20 is 270, which does not fit the single length byte; 270 % 256 leaves 14 filler
    // bytes, and the decoder must skip 14, not 270.
    const std::string longName(250, 'n');
    const auto frame = ProtoEnvelope::EncodeBinary(longName, "{}", kPackage);
    EXPECT_EQ(frame[0], (250 + kPackage.size()) % 256);
    EXPECT_EQ(ProtoEnvelope::DecodeBinary(frame), "{}");
}

// The server reuses its buffers from message to message: what they held before must not show.
TEST_F(ProtoEnvelopeTest, ReusedBuffersHoldExactlyTheNewMessage) {
    const std::string longJson(300, 'x');
    const std::string json = R"({"type":"S2C_heartbeat"})";
    // Both buffers start longer than the short text and full of '#', so a leftover tail would show
    // up in the size or the content.
    std::string frame(500, '#'), text(500, '#');
    ProtoEnvelope::EncodeBinary("S2C_heartbeat", longJson, kPackage, frame);
    ProtoEnvelope::EncodeBinary("S2C_heartbeat", json, kPackage, frame);
    // A view into frame, so frame must not be changed or resized while bytes is in use.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size());
    EXPECT_EQ(frame.size(), ProtoEnvelope::EncodeBinary("S2C_heartbeat", json, kPackage).size());
    ProtoEnvelope::DecodeBinary(bytes, text);
    EXPECT_EQ(text, json);
    EXPECT_EQ(ProtoEnvelope::DecodeBinary(bytes), json);
}

TEST_F(ProtoEnvelopeTest, UnreadableBinaryFramesAreRejected) {
    // good[0] is 13 + 20 = 33, so the filler-only case keeps 34 bytes, and dropping 3 bytes from
    // the end leaves ciphertext that is no longer a multiple of 16.
    const auto good = ProtoEnvelope::EncodeBinary("S2C_heartbeat", R"({"type":"S2C_heartbeat"})", kPackage);
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},                                                                  // nothing at all
        {40, 'a', 'b'},                                                      // shorter than its filler
        std::vector<std::uint8_t>(good.begin(), good.begin() + 1 + good[0]), // filler only
        std::vector<std::uint8_t>(good.begin(), good.end() - 3),             // cut ciphertext
    };
    for (const auto& frame : bad)
        EXPECT_THROW(ProtoEnvelope::DecodeBinary(frame), ProtoReadException);
}

TEST_F(ProtoEnvelopeTest, ReadsTextAsTheRegisteredClassAndKeepsIt) {
    std::string name;
    const std::string text = R"({"type":"S2C_heartbeat","err":"","data":{"time":1700000000,"extra":[1]}})";
    auto msg = ProtoEnvelope::ReadS2C(registry, text, name);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(name, "S2C_heartbeat");
    auto* beat = dynamic_cast<S2C_heartbeat*>(msg.get());
    ASSERT_NE(beat, nullptr);
    EXPECT_EQ(beat->data->time, 1700000000);
    EXPECT_EQ(beat->GetJson(), text);
    // The class has no need to know "extra": the message keeps the raw text and its tree next to
    // the typed fields.
    EXPECT_TRUE(beat->GetJsonTree()["data"].contains("extra"));

    // A well-formed message of an unregistered type gives null instead of an exception, and name
    // is still filled so the caller can tell what arrived.
    EXPECT_EQ(ProtoEnvelope::ReadS2C(registry, R"({"type":"S2C_unknown","data":{}})", name), nullptr);
    EXPECT_EQ(name, "S2C_unknown");
}

TEST_F(ProtoEnvelopeTest, UnreadableTextThrowsWithTheNameOnceKnown) {
    // Starting from "stale" shows that name is cleared even when the text fails before a type can
    // be read.
    std::string name = "stale";
    EXPECT_THROW(ProtoEnvelope::ReadS2C(registry, "{not json", name), ProtoReadException);
    EXPECT_EQ(name, "");
    EXPECT_THROW(ProtoEnvelope::ReadS2C(registry, "[1,2]", name), ProtoReadException);
    try {
        // The type is read before the payload, so when "many" fails as a number the name is
        // already known, and the exception's path leads to the nested field.
        ProtoEnvelope::ReadS2C(registry, R"({"type":"S2C_reg_login","data":{"basic":{"credit":"many"}}})",
                               name);
        FAIL() << "wrong type accepted";
    } catch (const ProtoReadException& e) {
        EXPECT_EQ(name, "S2C_reg_login");
        EXPECT_EQ(e.Path(), "data.basic.credit");
    }
}

TEST_F(ProtoEnvelopeTest, ServerSideReadsClientMessages) {
    C2S_reg_login login;
    login.data.emplace().pg = std::string(kPackage);
    login.data->ver_code = 12;
    std::string name;
    auto back = ProtoEnvelope::ReadC2S(
        registry,
        ProtoEnvelope::DecodeBinary(ProtoEnvelope::EncodeBinary(login.type, login.ToJson(), kPackage)), name);
    auto* read = dynamic_cast<C2S_reg_login*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->data->pg, kPackage);
    EXPECT_EQ(read->data->ver_code, 12);
    // The test never sets d; it is true by default and must survive writing, encryption and
    // reading.
    EXPECT_TRUE(read->data->d);
}
