/*
 * Checks the path from text through gzip to Base64 and back. Decoding can refuse at several
 * stages: the Base64 form, the gzip container, the size cap and finally UTF-8 validity. Good
 * inputs are proved by round trips and by zlib as an independent reader, while damaged ones are
 * built with the same gzip and Base64 helpers so that they get as far as the stage meant to refuse
 * them.
 */
#include "platform/compress/text_compression.h"

#include <zlib.h>

#include <random>

#include <gtest/gtest.h>

#include "platform/compress/base64.h"
#include "platform/compress/gzip.h"

namespace platform {
namespace {

TEST(TextCompression, EmptyMapsToEmptyAndTextsSurviveARoundTrip) {
    // Empty text is a case of its own: it becomes an empty string, not a gzip stream with no
    // content.
    EXPECT_EQ(compressToText(""), "");
    auto empty = decompressFromText("");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, "");

    // The fixed seed gives the same text on every run. Random letters barely shrink while the
    // 200000 equal ones shrink enormously, so output buffers are tried at both extremes.
    std::mt19937 random(7);
    std::string noisy;
    for (int i = 0; i < 5000; ++i) noisy += static_cast<char>('a' + random() % 26);
    for (const std::string& text : {std::string("a"), std::string("秩序帝国 vs 混沌帝国 ⚔ 🏹"),
                                    std::string(R"({"frames":[{"HandType":0,"UnitType":3}]})"), noisy,
                                    std::string(200000, 'z')}) {
        std::string packed = compressToText(text);
        EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(packed.size() % 4, 0u);
        auto back = decompressFromText(packed);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(*back, text);
    }
}

TEST(TextCompression, OutputIsPlainRfc1952ThatZlibReadsBack) {
    auto bytes = base64Decode(compressToText("hello replay"));
    ASSERT_TRUE(bytes.ok());
    // A gzip stream has at least a 10-byte header and an 8-byte trailer.
    ASSERT_GE(bytes->size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[1]), 0x8b);
    EXPECT_EQ((*bytes)[2], 8) << "deflate method";
    // An independent reader (zlib's own gzip auto-detection) agrees.
    z_stream stream{};
    // 15 is the largest window size, and adding 32 makes zlib detect a gzip or zlib header by
    // itself.
    ASSERT_EQ(inflateInit2(&stream, 15 + 32), Z_OK);
    char out[64];
    stream.next_in = reinterpret_cast<Bytef*>(bytes->data());
    stream.avail_in = static_cast<uInt>(bytes->size());
    stream.next_out = reinterpret_cast<Bytef*>(out);
    // The 12 characters fit easily in 64 bytes, so a single inflate call with Z_FINISH can reach
    // the end.
    stream.avail_out = sizeof out;
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(std::string(out, stream.total_out), "hello replay");
    inflateEnd(&stream);
}

TEST(TextCompression, KnownBase64Vectors) {
    EXPECT_EQ(base64Encode(""), "");
    EXPECT_EQ(base64Encode("f"), "Zg==");
    EXPECT_EQ(base64Encode("fo"), "Zm8=");
    EXPECT_EQ(base64Encode("foob"), "Zm9vYg==");
    // The bits of FB FF split into 62, 63 and 60, which are "+", "/" and "8". This pins the
    // standard alphabet, as the URL variant uses other characters for 62 and 63.
    EXPECT_EQ(base64Encode("\xfb\xff"), "+/8=");
    EXPECT_EQ(base64Decode("Zm9vYmE=").valueOr("?"), "fooba");
}

struct Bad {
    std::string text;
    const char* message;
};

// GoogleTest finds this by argument type and uses it to describe a case; cutting the text to 12
// bytes keeps long inputs out of the output.
void PrintTo(const Bad& bad, std::ostream* out) { *out << bad.message << " <" << bad.text.substr(0, 12) << ">"; }

class TextCompressionBadInput : public ::testing::TestWithParam<Bad> {};

TEST_P(TextCompressionBadInput, IsRefusedWithAClearError) {
    auto result = decompressFromText(GetParam().text);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(GetParam().message), std::string::npos) << result.error();
}

std::string truncatedReplay() {
    std::string gz = gzipCompress(std::string(3000, 'r') + "end of the replay");
    // Dropping 6 of the 8 trailer bytes leaves the compressed data whole, so the loss shows only
    // when the checksum and length are read.
    return base64Encode(gz.substr(0, gz.size() - 6));
}
std::string corruptedReplay() {
    std::string gz = gzipCompress("a replay whose checksum will not match");
    // XOR with a non-zero mask is sure to change the byte, so the stored checksum can't match by
    // luck.
    gz[gz.size() - 8] ^= 0x55;  // the CRC-32
    return base64Encode(gz);
}
std::string trailingBytes() { return base64Encode(gzipCompress("x") + "junk"); }
// The gzip layer is intact here, so only the final text check can refuse it; the byte FF never
// occurs in UTF-8.
std::string notUtf8() { return base64Encode(gzipCompress("\xff\xfe broken")); }

// "Zm9vYmFy" is valid Base64 for "foobar", so it must get past the first stage and fail as gzip.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextCompressionBadInput,
    ::testing::Values(Bad{"not base64 at all!", "base64"}, Bad{"Zm9vYmE", "not a multiple of 4"},
                      Bad{"Zm9v YmE=", "base64"}, Bad{"Zm9vYmFy", "gzip"}, Bad{base64Encode("plain text, not gzip"), "gzip signature"},
                      Bad{truncatedReplay(), "truncated"}, Bad{corruptedReplay(), "gzip"},
                      Bad{trailingBytes(), "after the end"}, Bad{notUtf8(), "not UTF-8"}));

TEST(TextCompression, GzipBombStopsAtTheCap) {
    std::string bomb = gzipCompress(std::string(50u * 1024 * 1024, '\0'));  // ~50 KB packed
    ASSERT_LT(bomb.size(), 100u * 1024);
    // The limit has to apply while unpacking: 50 MiB of zeros must stop at 1 MiB instead of being
    // unpacked in full and measured afterwards.
    auto capped = gzipDecompress(bomb, 1024 * 1024);
    ASSERT_FALSE(capped.ok());
    EXPECT_NE(capped.error().find("exceeds the limit of 1048576"), std::string::npos) << capped.error();
    auto text = decompressFromText(base64Encode(bomb), 1024 * 1024);
    EXPECT_FALSE(text.ok());
    EXPECT_TRUE(gzipDecompress(bomb, 64u * 1024 * 1024).ok()) << "under the cap it is fine";
}

TEST(TextCompression, Utf8ValidatorRejectsMalformedSequences) {
    EXPECT_TRUE(isValidUtf8("abc 中文 😀"));
    // In order: an overlong slash, an overlong three-byte form, a surrogate, a value above
    // U+10FFFF, a sequence cut short and a lone continuation byte.
    for (const char* bad : {"\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe4\xb8", "\x80"})
        EXPECT_FALSE(isValidUtf8(bad)) << testing::PrintToString(bad);
}

}  // namespace
}  // namespace platform
