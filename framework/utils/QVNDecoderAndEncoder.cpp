#include "framework/utils/QVNDecoderAndEncoder.h"

#include <array>
#include <cstdlib>

#include "engine/core/Clock.h"

namespace {

constexpr std::size_t kBlock = 10;
// Where the character at each position of a block goes when scrambling; restoring reads it back from there.
constexpr std::array<std::size_t, kBlock> kPermutation = {3, 7, 0, 9, 5, 1, 8, 2, 6, 4};
// Fillers are printable and never a space, so a scrambled text survives trimming.
constexpr char kFirstFiller = '!';
constexpr char kLastFiller = '~';

}  // namespace

QVNDecoderAndEncoder::QVNDecoderAndEncoder() {
    srand48(static_cast<long>(engine::Clock::wallTime()));
}

char QVNDecoderAndEncoder::randomChar() {
    return static_cast<char>(kFirstFiller + lrand48() % (kLastFiller - kFirstFiller + 1));
}

void QVNDecoderAndEncoder::decode(std::string& out, const std::string& text) const {
    out.clear();
    out.reserve(2 * text.size() + kBlock + 1);
    for (char c : text) {
        out += c;
        out += randomChar();
    }
    decodeShift(out);
}

std::string QVNDecoderAndEncoder::decodeValue(const std::string& text) const {
    std::string out;
    decode(out, text);
    return out;
}

void QVNDecoderAndEncoder::encode(std::string& out, const std::string& text) const {
    std::string restored = text;
    encodeShift(restored);
    out.clear();
    out.reserve(restored.size() / 2 + 1);
    for (std::size_t i = 0; i < restored.size(); i += 2) out += restored[i];
}

std::string QVNDecoderAndEncoder::encodeValue(const std::string& text) const {
    std::string out;
    encode(out, text);
    return out;
}

void QVNDecoderAndEncoder::decodeShift(std::string& text) const {
    std::size_t rest = text.size() % kBlock;
    if (rest != 0)
        for (std::size_t i = rest; i < kBlock; ++i) text += randomChar();
    std::string block(kBlock, ' ');
    for (std::size_t start = 0; start < text.size(); start += kBlock) {
        for (std::size_t j = 0; j < kBlock; ++j) block[kPermutation[j]] = text[start + j];
        text.replace(start, kBlock, block);
    }
    text += static_cast<char>('0' + rest);
}

void QVNDecoderAndEncoder::encodeShift(std::string& text) const {
    if (text.empty()) return;
    // Any text may arrive here: a last character that is no digit counts as 0, and a cut-off last block is kept
    // as it stands instead of being read past its end.
    char last = text.back();
    std::size_t rest = last >= '0' && last <= '9' ? std::size_t(last - '0') : 0;
    text.pop_back();
    std::size_t whole = text.size() - text.size() % kBlock;
    std::string block(kBlock, ' ');
    for (std::size_t start = 0; start < whole; start += kBlock) {
        for (std::size_t j = 0; j < kBlock; ++j) block[j] = text[start + kPermutation[j]];
        text.replace(start, kBlock, block);
    }
    if (text.empty()) return;
    std::size_t lastStart = text.size() % kBlock == 0 ? text.size() - kBlock : whole;
    std::size_t keep = rest == 0 ? kBlock : rest;
    if (lastStart + keep < text.size()) text.resize(lastStart + keep);
}

engine::Value QVNDecoderAndEncoder::encodeDictionary(const engine::Value& dictionary) const {
    engine::ValueDictionary result;
    for (const auto& [key, value] : dictionary.dictionary()) {
        if (value.isString())
            result.insert_or_assign(encodeValue(key), encodeValue(value.asString()));
        else if (value.isArray())
            result.insert_or_assign(encodeValue(key), encodeArray(value));
        else if (value.isDictionary())
            result.insert_or_assign(encodeValue(key), encodeDictionary(value));
    }
    return result;
}

engine::Value QVNDecoderAndEncoder::decodeDicyionary(const engine::Value& dictionary) const {
    engine::ValueDictionary result;
    for (const auto& [key, value] : dictionary.dictionary()) {
        if (value.isString())
            result.insert_or_assign(decodeValue(key), decodeValue(value.asString()));
        else if (value.isArray())
            result.insert_or_assign(decodeValue(key), decodeArray(value));
        else if (value.isDictionary())
            result.insert_or_assign(decodeValue(key), decodeDicyionary(value));
    }
    return result;
}

engine::Value QVNDecoderAndEncoder::encodeArray(const engine::Value& array) const {
    engine::ValueArray result;
    for (const auto& value : array.array()) {
        if (value.isString())
            result.push_back(encodeValue(value.asString()));
        else if (value.isArray())
            result.push_back(encodeArray(value));
        else if (value.isDictionary())
            result.push_back(encodeDictionary(value));
    }
    return result;
}

engine::Value QVNDecoderAndEncoder::decodeArray(const engine::Value& array) const {
    engine::ValueArray result;
    for (const auto& value : array.array()) {
        if (value.isString())
            result.push_back(decodeValue(value.asString()));
        else if (value.isArray())
            result.push_back(decodeArray(value));
        else if (value.isDictionary())
            result.push_back(decodeDicyionary(value));
    }
    return result;
}
