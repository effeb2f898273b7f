#include <gtest/gtest.h>
#include <lzma.h>

#include <random>

#include "loader/decode.h"
#include "loader/stream.h"
#include "tests/host/support/fake_areas.h"
#include "tests/host/support/item_writer.h"

namespace {

constexpr auto success = decode_result::success;
constexpr auto data_error = decode_result::data_error;
constexpr uint32_t room_below_loader = 24'772'608;

struct decoding {
    decode_result result;
    std::string output;  // '.' where nothing was written

    bool operator==(const decoding&) const = default;
};

void PrintTo(const decoding& value, std::ostream* out) {
    *out << (value.result == success ? "success, " : "data error, ")
         << testing::PrintToString(value.output.substr(0, 80));
}

// The body, the workspace and the output each have exactly the size that the loader may use.
decoding decode(const bytes& body, uint32_t size, properties chosen = {}) {
    fake_areas& areas = fresh_areas();
    areas.stream = body;
    areas.workspace.resize(1846 + (768u << (chosen.lc + chosen.lp)));
    areas.output.resize(size <= room_below_loader ? size : 1, '.');
    payload_cursor = {static_cast<uint32_t>(body.size()), areas.stream.data()};
    decoder_state = {chosen.lc, chosen.lp, chosen.pb, nullptr};
    kernel_size = size;

    const decode_result result = decode_payload();
    EXPECT_EQ(areas.stream, body);
    return {result, {areas.output.begin(), areas.output.end()}};
}

// Noise with repeats at all sorts of distances and lengths, so that every kind of item occurs.
std::string sample_text(size_t size, std::mt19937& random) {
    std::string text(1, 'x');
    while (text.size() < size) {
        const size_t distance = 1 + random() % (random() % 2 ? text.size() : 1 + text.size() / 999);
        for (size_t left = random() % (random() % 16 ? 12 : 400); left > 0; --left) {
            text += random() % 20 ? text[text.size() - distance] : static_cast<char>(random());
        }
        text += static_cast<char>(random());
    }
    return text.substr(0, size);
}

// liblzma, the independent codec, over a bare body. Returns what it wrote before it stopped.
std::string run_liblzma(decltype(lzma_raw_encoder) start, const bytes& input, size_t room,
                        properties chosen) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 1);
    options.lc = chosen.lc;
    options.lp = chosen.lp;
    options.pb = chosen.pb;
    options.dict_size = LZMA_DICT_SIZE_MIN + static_cast<uint32_t>(room);
    options.mode = LZMA_MODE_NORMAL;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    lzma_stream stream = LZMA_STREAM_INIT;
    EXPECT_EQ(start(&stream, filters), LZMA_OK);
    std::string output(room, '\0');
    stream.next_in = input.data();
    stream.avail_in = input.size();
    stream.next_out = reinterpret_cast<uint8_t*>(output.data());
    stream.avail_out = room;
    while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {
    }
    output.resize(stream.total_out);
    lzma_end(&stream);
    return output;
}

bytes compress(const std::string& text, properties chosen = {}) {
    const std::string body =
        run_liblzma(lzma_raw_encoder, {text.begin(), text.end()}, 2 * text.size() + 64, chosen);
    return {body.begin(), body.end()};
}

TEST(Decoding, RestoresWhatAnIndependentEncoderCompressed) {
    std::mt19937 random(1);
    const std::string text = sample_text(200'000, random);
    for (const properties chosen :
         {properties{1, 2, 2}, {0, 0, 0}, {3, 0, 2}, {0, 4, 4}, {4, 0, 1}}) {
        EXPECT_EQ(decode(compress(text, chosen), 200'000, chosen), (decoding{success, text}))
            << "lc " << chosen.lc << ", lp " << chosen.lp << ", pb " << chosen.pb;
    }
}

TEST(Decoding, LargestPropertiesFitTheirWorkspace) {
    const properties largest{8, 4, 4};
    const std::string text = std::string(15, '\xff') + "\xfe";  // uses the last literal context
    EXPECT_EQ(decode(item_writer(largest).literals(text).body(), 16, largest),
              (decoding{success, text}));
}

TEST(Decoding, ItemsAreAcceptedOrRefusedAtTheirBoundaries) {
    const auto abc = [] { return item_writer().literals("abc"); };
    const struct {
        const char* name;
        item_writer items;
        decoding expected;  // the length of its output is the declared size
    } cases[] = {
        {"match back to the first byte", abc().match(3, 4), {success, "abcabca"}},
        {"match from before the first byte", abc().match(4, 4), {data_error, "abc...."}},
        {"match just short of an end marker", abc().match(0xffffffff, 2), {data_error, "abc.."}},
        {"match first", item_writer().match(1, 2), {data_error, ".."}},
        {"repeated match first", item_writer().repeated_match(2), {data_error, ".."}},
        {"short repeat first", item_writer().short_repeat(), {data_error, "."}},
        {"repeats second",
         item_writer().literals("a").short_repeat().repeated_match(2).literals("b"),
         {success, "aaaab"}},
        {"match cut by the size", abc().match(2, 273), {success, "abcb"}},
        {"repeated match cut by the size", abc().repeated_match(12), {success, "abccc"}},
        {"bad item after the size", abc().match(99, 2), {success, "abc"}},
        {"end marker at the size", abc().end_marker(), {success, "abc"}},
        {"end marker before the size", abc().end_marker(), {success, "abc."}},
        {"items after an end marker", abc().end_marker().literals("de"), {success, "abc.."}},
        {"end marker after one byte", item_writer().literals("a").end_marker(), {success, "a.."}},
        {"end marker first", item_writer().end_marker(), {data_error, "..."}},
        {"size of 0", abc(), {data_error, ""}},
    };
    for (const auto& [name, items, expected] : cases) {
        EXPECT_EQ(decode(items.body(), static_cast<uint32_t>(expected.output.size())), expected)
            << name;
    }
}

TEST(Decoding, FirstBodyByteAndLeftoverInputAreIgnored) {
    bytes body = item_writer().literals("abc").body();
    body.front() = 0xff;
    body.insert(body.end(), 30, 0xff);
    EXPECT_EQ(decode(body, 3), (decoding{success, "abc"}));
}

TEST(Decoding, EndMarkerNeedsNoFlushedRangeCoder) {
    bytes body = item_writer().literals("abc").end_marker().body();
    ASSERT_NE(body.back()++, 0xff);  // the range decoder now ends on a code of 1
    EXPECT_EQ(decode(body, 4), (decoding{success, "abc."}));
}

// For some of these lengths the last byte is wanted only by the final normalisation.
TEST(Decoding, BodyCutOffAnywhereIsADataError) {
    item_writer items;
    for (uint32_t size = 1; size <= 48; ++size) {
        items.literals(std::string(1, static_cast<char>(size * 37)));
        const std::pair<bytes, uint32_t> streams[] = {
            {items.body(), size}, {item_writer(items).end_marker().body(), size + 1}};
        for (auto [body, declared] : streams) {
            SCOPED_TRACE(testing::Message() << size << " literals, " << declared << " declared");
            EXPECT_EQ(decode(body, declared).result, success);
            while (!body.empty()) {
                body.pop_back();
                EXPECT_EQ(decode(body, declared).result, data_error) << body.size() << " bytes";
            }
        }
    }
}

TEST(Decoding, DistanceMayExceedTheEightMibDictionary) {
    constexpr uint32_t longest = 273;
    constexpr uint32_t repeats = (8 << 20) / longest + 1;
    constexpr uint32_t written = 3 + repeats * longest;
    item_writer items = item_writer().literals("abc");
    for (uint32_t i = 0; i < repeats; ++i) {
        items.repeated_match(longest);
    }
    const decoding reached = decode(item_writer(items).match(written, 2).body(), written + 2);
    EXPECT_EQ(reached.result, success);
    EXPECT_EQ(reached.output.substr(written - 1), "cab");
    EXPECT_EQ(decode(items.match(written + 1, 2).body(), written + 2).result, data_error);
}

TEST(Decoding, SizeThatWouldReachTheLoaderIsRefusedBeforeAnyWrite) {
    const bytes body = item_writer().literals("a").end_marker().body();
    EXPECT_EQ(decode(body, room_below_loader).result, success);
    EXPECT_EQ(decode(body, room_below_loader + 1), (decoding{data_error, "."}));
    EXPECT_EQ(decode(body, 0xffffffff), (decoding{data_error, "."}));
}

TEST(Decoding, DamagedStreamsStayInBoundsAndAgreeWithAnIndependentDecoder) {
    std::mt19937 random(2);
    int successes = 0;
    int errors = 0;
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        auto size = static_cast<uint32_t>(1 + random() % 600);
        bytes body = compress(sample_text(size, random));
        properties chosen;
        switch (random() % 4) {
        case 0:
            body.resize(1 + random() % body.size());
            break;
        case 1:
            chosen = {static_cast<uint32_t>(random() % 3), 1, static_cast<uint32_t>(random() % 5)};
            break;
        default:
            body[1 + random() % (body.size() - 1)] ^= static_cast<uint8_t>(1 << random() % 8);
            size = static_cast<uint32_t>(1 + random() % size);
        }

        const decoding ours = decode(body, size, chosen);
        const std::string theirs = run_liblzma(lzma_raw_decoder, body, size, chosen);
        if (ours.result == success) {
            ++successes;
            ASSERT_EQ(ours.output, theirs);
        } else if (theirs.size() == size) {
            // liblzma does not ask for the byte of the final normalisation; that alone may differ.
            body.push_back(0);
            ASSERT_EQ(decode(body, size, chosen), (decoding{success, theirs}));
        } else {
            ++errors;
        }
    }
    EXPECT_GT(successes, 300);
    EXPECT_GT(errors, 300);
}

}  // namespace
