// Writes an LZMA body item by item, including items that no compressor would write.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct properties {
    uint32_t lc = 1, lp = 2, pb = 2;
};

class item_writer {
public:
    explicit item_writer(properties chosen = {}) : properties_(chosen) {}

    item_writer& literals(std::string_view text);
    item_writer& match(uint32_t distance, uint32_t length);  // distance 1 is the last byte
    item_writer& repeated_match(uint32_t length);            // at the most recent distance
    item_writer& short_repeat();
    item_writer& end_marker();

    // Exactly as many bytes as a decoder needs for the items so far.
    [[nodiscard]] std::vector<uint8_t> body() const;

private:
    void encode_length(const std::string& model, uint32_t length);
    void encode_distance(uint32_t field, uint32_t length);
    void encode_tree(const std::string& model, uint32_t context, uint32_t value, uint32_t bits);
    void encode_bit(const std::string& model, uint32_t context, uint32_t bit);
    void narrow(uint32_t offset, uint32_t range);
    void repeat_output(uint32_t length);
    [[nodiscard]] uint32_t earlier_byte(uint32_t distance) const;
    [[nodiscard]] uint32_t position_bits(uint32_t count) const;
    [[nodiscard]] uint32_t item_context() const;

    properties properties_;
    std::vector<uint8_t> output_;
    uint32_t state_ = 0;
    uint32_t last_distance_ = 1;

    std::map<std::pair<std::string, uint32_t>, uint32_t> probabilities_;
    std::vector<uint8_t> low_ = std::vector<uint8_t>(5);  // the interval's start, one long number
    uint32_t range_ = UINT32_MAX;
};
