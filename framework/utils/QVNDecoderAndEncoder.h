#pragma once
// A second scrambler for configuration data: every character gets a filler after it, blocks of ten are
// rearranged by a fixed permutation, and the padding's size is appended as one digit. It works on texts and on
// whole dictionaries and arrays, keys included.
#include <string>

#include "engine/core/Value.h"

class QVNDecoderAndEncoder {
public:
    // Seeds the random generator from the clock, as the scrambler's fillers are drawn from it.
    QVNDecoderAndEncoder();

    static char randomChar();
    // Scrambles `text` into `out`.
    void decode(std::string& out, const std::string& text) const;
    std::string decodeValue(const std::string& text) const;
    // Restores a scrambled text into `out`.
    void encode(std::string& out, const std::string& text) const;
    std::string encodeValue(const std::string& text) const;
    void decodeShift(std::string& text) const;
    void encodeShift(std::string& text) const;

    // New containers: keys through the text operation, strings through the value operation, containers
    // recursively; values of other kinds are dropped.
    engine::Value encodeDictionary(const engine::Value& dictionary) const;
    engine::Value decodeDicyionary(const engine::Value& dictionary) const;
    engine::Value encodeArray(const engine::Value& array) const;
    engine::Value decodeArray(const engine::Value& array) const;
};
