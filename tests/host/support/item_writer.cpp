/*
 * Encodes LZMA items into a range-coded body and keeps the output they stand for, since earlier
 * bytes and the position choose the contexts. An item is broken down into single bits, directly or
 * through encode_length, encode_distance and encode_tree, and each bit narrows the interval whose
 * start is the body. An item's bits must be coded before state_, last_distance_ and output_ move
 * on, because a decoder knows only the old values at that point.
 */
#include "tests/host/support/item_writer.h"

#include <algorithm>
#include <bit>

namespace {

// The states from this one up follow an item that is not a literal.
constexpr uint32_t after_match = 7;

uint32_t reversed(uint32_t value, uint32_t bits) {
    uint32_t result = 0;
    for (uint32_t i = 0; i < bits; ++i) {
        result = result << 1 | (value >> i & 1);
    }
    return result;
}

}  // namespace

item_writer& item_writer::literals(std::string_view text) {
    for (const char character : text) {
        const auto byte = static_cast<uint8_t>(character);
        encode_bit("is_match", item_context(), 0);

        // With lc 1 and lp 2, position 5 after a byte 0xc1 gives (5 & 3) << 1 | 1 = 3.
        const uint32_t context = position_bits(properties_.lp) << properties_.lc |
                                 earlier_byte(1) >> (8 - properties_.lc);
        // After a match, the byte that would have continued it is context until a bit differs.
        bool matching = state_ >= after_match;
        for (uint32_t node = 1, shift = 8; shift-- > 0;) {
            const uint32_t bit = uint32_t{byte} >> shift & 1;
            const uint32_t expected = earlier_byte(last_distance_) >> shift & 1;
            encode_bit("literal", (context * 3 + (matching ? 1 + expected : 0)) << 8 | node, bit);
            matching = matching && bit == expected;
            node = node << 1 | bit;
        }
        output_.push_back(byte);
        // States 0 to 3 become 0, 4 to 9 fall by 3, and 10 and 11 become 4 and 5, so the result is
        // below after_match.
        state_ -= state_ < 10 ? std::min(state_, 3u) : 6;
    }
    return *this;
}

item_writer& item_writer::match(uint32_t distance, uint32_t length) {
    encode_bit("is_match", item_context(), 1);
    encode_bit("is_repeat", state_, 0);
    encode_length("match_length", length);
    encode_distance(distance - 1, length);
    state_ = state_ < after_match ? 7 : 10;
    last_distance_ = distance;
    repeat_output(length);
    return *this;
}

item_writer& item_writer::repeated_match(uint32_t length) {
    const bool is_long = length > 1;
    encode_bit("is_match", item_context(), 1);
    encode_bit("is_repeat", state_, 1);
    encode_bit("is_older_distance", state_, 0);
    encode_bit("is_long", item_context(), is_long);
    if (is_long) {
        encode_length("repeat_length", length);
    }
    state_ = state_ >= after_match ? 11 : is_long ? 8 : 9;
    repeat_output(length);
    return *this;
}

item_writer& item_writer::short_repeat() {
    return repeated_match(1);
}

item_writer& item_writer::end_marker() {
    return match(0, 2);  // the distance field has all its bits set
}

std::vector<uint8_t> item_writer::body() const {
    return low_;
}

void item_writer::encode_length(const std::string& model, uint32_t length) {
    const uint32_t position = position_bits(properties_.pb);
    // Lengths 2 to 9 take 3 bits, 10 to 17 another 3, and 18 to 273 take 8, whose context ignores
    // the position.
    encode_bit(model, 0, length >= 10);
    if (length < 10) {
        encode_tree(model + "_low", position, length - 2, 3);
        return;
    }
    encode_bit(model, 1, length >= 18);
    if (length < 18) {
        encode_tree(model + "_middle", position, length - 10, 3);
    } else {
        encode_tree(model + "_high", 0, length - 18, 8);
    }
}

// A slot gives the field's two highest bits and the number of the others.
void item_writer::encode_distance(uint32_t field, uint32_t length) {
    // Field 50 is 110010 in binary: bits is 4 and 50 >> 4 is 3, so the slot is 11, and the low
    // bits 0010 go out lowest first.
    const uint32_t bits = field < 4 ? 0 : static_cast<uint32_t>(std::bit_width(field)) - 2;
    const uint32_t slot = 2 * bits + (field >> bits);
    encode_tree("slot", std::min(length - 2, 3u), slot, 6);
    if (slot < 14) {
        encode_tree("near", slot, reversed(field, bits), bits);
        return;
    }
    // From slot 14 on, the bits above the lowest four have no probability: each simply halves the
    // range.
    for (uint32_t shift = bits; shift-- > 4;) {
        narrow((field >> shift & 1) * (range_ / 2), range_ / 2);
    }
    encode_tree("align", 0, reversed(field, 4), 4);
}

void item_writer::encode_tree(const std::string& model, uint32_t context, uint32_t value,
                              uint32_t bits) {
    // The leading 1 keeps nodes of different depth apart: value 5 in 3 bits visits nodes 1, 3 and
    // 6.
    for (uint32_t node = 1; bits-- > 0;) {
        const uint32_t bit = value >> bits & 1;
        encode_bit(model, context << 8 | node, bit);
        node = node << 1 | bit;
    }
}

void item_writer::encode_bit(const std::string& model, uint32_t context, uint32_t bit) {
    uint32_t& probability = probabilities_.try_emplace({model, context}, 1024).first->second;
    // The probability is that of a 0, out of 2048: from 1024, a 0 raises it to 1056 and a 1 lowers
    // it to 992.
    const uint32_t bound = (range_ >> 11) * probability;
    if (bit == 0) {
        narrow(0, bound);
        probability += (2048 - probability) >> 5;
    } else {
        narrow(bound, range_ - bound);
        probability -= probability >> 5;
    }
}

void item_writer::narrow(uint32_t offset, uint32_t range) {
    // 64 bits, because offset plus a byte can pass 32. The carry cannot run past the front of
    // low_, as each interval lies inside the one before.
    uint64_t carry = offset;
    for (auto byte = low_.rbegin(); carry != 0; ++byte, carry >>= 8) {
        carry += *byte;
        *byte = static_cast<uint8_t>(carry);
    }
    for (range_ = range; range_ < 1u << 24; range_ <<= 8) {
        low_.push_back(0);
    }
}

void item_writer::repeat_output(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) {
        // One byte at a time, so that a length above the distance repeats bytes just written.
        output_.push_back(static_cast<uint8_t>(earlier_byte(last_distance_)));
    }
}

// 0 where there is no such byte.
uint32_t item_writer::earlier_byte(uint32_t distance) const {
    return distance - 1 < output_.size() ? output_[output_.size() - distance] : 0;
}

uint32_t item_writer::position_bits(uint32_t count) const {
    return static_cast<uint32_t>(output_.size()) & ((1u << count) - 1);
}

uint32_t item_writer::item_context() const {
    return state_ << 4 | position_bits(properties_.pb);
}
