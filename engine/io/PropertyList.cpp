/*
 * Turns XML property lists into Value trees and back. On the way in, parse() checks for emptiness
 * and size, pugixml builds an element tree, and Reader walks that tree recursively; the first
 * fault unwinds the whole walk as nullopt and parse() logs it. On the way out, write() adds
 * elements recursively under a plist root and the finished document is saved to a string. Calls
 * share no state here, since each parse has its own document and Reader.
 */
#include "engine/io/PropertyList.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// The result points into the caller's text and must not outlive it. For "  42\n" the first hit is
// 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Turns the element tree into values. The first fault is kept in `fault` and ends the walk.
class Reader {
public:
    std::string fault;

    // Picks the reader by element name; dictionaries and arrays call back here with depth + 1. The
    // outermost value has depth 0, so one at depth 256 still passes and one at 257 fails, plain
    // values included, because the test comes before the name is looked at.
    std::optional<Value> read(const pugi::xml_node& node, int depth) {
        if (depth > PropertyList::kMaxDepth) return fail(fmt::format("nested deeper than {}", PropertyList::kMaxDepth));
        std::string_view name = node.name();
        if (name == "dict") return readDictionary(node, depth);
        if (name == "array") return readArray(node, depth);
        // Not trimmed, unlike dates and numbers: blanks at either end belong to the string.
        if (name == "string") return Value(std::string(node.text().get()));
        if (name == "date") return Value(std::string(trimmed(node.text().get())));
        if (name == "data") {
            std::string text;
            for (char c : std::string_view(node.text().get()))
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text += c;
            return Value(std::move(text));
        }
        if (name == "true") return Value(true);
        if (name == "false") return Value(false);
        if (name == "integer") return readInteger(node);
        if (name == "real") return readReal(node);
        return fail(fmt::format("unknown element <{}>", name));
    }

private:
    // Returns nullopt so that a caller can report and leave in one statement. Outer levels pass
    // that nullopt on without a message of their own.
    std::optional<Value> fail(std::string text) {
        if (fault.empty()) fault = std::move(text);
        return std::nullopt;
    }

    std::optional<Value> readDictionary(const pugi::xml_node& node, int depth) {
        ValueDictionary entries;
        // Each round consumes a pair: `key` is moved onto its value at the bottom, and the loop
        // step then goes to whatever follows that value.
        for (pugi::xml_node key = node.first_child(); key; key = key.next_sibling()) {
            if (key.type() != pugi::node_element) continue;
            if (std::string_view(key.name()) != "key") return fail(fmt::format("<{}> where a key was due", key.name()));
            pugi::xml_node item = key.next_sibling();
            while (item && item.type() != pugi::node_element) item = item.next_sibling();
            if (!item) return fail(fmt::format("key \"{}\" has no value", key.text().get()));
            auto value = read(item, depth + 1);
            if (!value) return std::nullopt;
            // A repeated key keeps its last value.
            entries.insert_or_assign(std::string(key.text().get()), std::move(*value));
            key = item;
        }
        return Value(std::move(entries));
    }

    std::optional<Value> readArray(const pugi::xml_node& node, int depth) {
        ValueArray items;
        for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) continue;
            auto value = read(item, depth + 1);
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
        }
        return Value(std::move(items));
    }

    // from_chars takes no plus sign, so one is cut off first. The whole text must be used up:
    // "12abc" stops after two characters and is refused. 9223372036854775808 is refused as out of
    // range instead of wrapping.
    std::optional<Value> readInteger(const pugi::xml_node& node) {
        std::string_view text = trimmed(node.text().get());
        std::string_view digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
        std::int64_t number = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            return fail(fmt::format("\"{}\" is not an integer", text));
        return Value(number);
    }

    // strtod needs terminated text, hence the copy into a string. It also accepts "inf", "-inf"
    // and "nan", so the special values that write() produces can be read again.
    std::optional<Value> readReal(const pugi::xml_node& node) {
        std::string text(trimmed(node.text().get()));
        char* end = nullptr;
        double number = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size()) return fail(fmt::format("\"{}\" is not a real", text));
        return Value(number);
    }
};

// Appends one element for the value to `parent`; containers pass their own new element down as the
// parent of their items.
void write(pugi::xml_node parent, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
        case Value::Kind::String: parent.append_child("string").text().set(value.asString().c_str()); break;
        case Value::Kind::Integer:
            parent.append_child("integer").text().set(std::to_string(value.asInt()).c_str());
            break;
        case Value::Kind::Real: {
            double number = value.asDouble();
            // The shortest text that reads back as the same number.
            std::string text = std::isfinite(number) ? fmt::format("{}", number) : (number > 0 ? "inf" : "-inf");
            // NaN is not greater than 0, so the text holds "-inf" until this line replaces it.
            if (std::isnan(number)) text = "nan";
            parent.append_child("real").text().set(text.c_str());
            break;
        }
        case Value::Kind::Boolean: parent.append_child(value.asBool() ? "true" : "false"); break;
        case Value::Kind::Array: {
            pugi::xml_node array = parent.append_child("array");
            for (const auto& item : value.array()) write(array, item);
            break;
        }
        case Value::Kind::Dictionary: {
            pugi::xml_node dictionary = parent.append_child("dict");
            for (const auto& [key, item] : value.dictionary()) {
                // Skipped before the key is written: a key without a value would be paired with
                // the next key element, which read() refuses as unknown.
                if (item.isNull()) continue;
                dictionary.append_child("key").text().set(key.c_str());
                write(dictionary, item);
            }
            break;
        }
    }
}

}  // namespace

std::optional<Value> PropertyList::parse(std::span<const std::uint8_t> bytes, std::string_view what) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), what);
}

std::optional<Value> PropertyList::parse(std::string_view text, std::string_view what) {
    if (trimmed(text).empty()) {
        logWarning("property list {} is empty", what);
        return std::nullopt;
    }
    if (text.size() > kMaxBytes) {
        logWarning("property list {} is {} bytes, above the limit of {}", what, text.size(), kMaxBytes);
        return std::nullopt;
    }
    // Owns every node the Reader visits, so it has to live until the walk is over. The values hold
    // copies of the text and may outlive it.
    pugi::xml_document document;
    // Whitespace alone is a string's value when it is all the string holds.
    auto result = document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        logWarning("property list {} is broken at byte {}: {}", what, result.offset, result.description());
        return std::nullopt;
    }
    // The plist wrapper is optional: a bare dict or array as the outermost element is read the
    // same way. Inside a wrapper only the first element counts.
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) == "plist") {
        root = root.first_child();
        while (root && root.type() != pugi::node_element) root = root.next_sibling();
        if (!root) {
            logWarning("property list {} holds no value", what);
            return std::nullopt;
        }
    }
    Reader reader;
    auto value = reader.read(root, 0);
    if (!value) logWarning("property list {} is broken: {}", what, reader.fault);
    return value;
}

std::optional<Value> PropertyList::load(std::string_view path) {
    auto bytes = FileUtils::shared().getFileData(path, kMaxBytes);
    if (!bytes) return std::nullopt;
    return parse(*bytes, path);
}

// The declaration is appended before the plist element because XML allows it only at the very
// start.
std::string PropertyList::serialize(const Value& value) {
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    auto plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    write(plist, value);
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default);
    return out.str();
}

}  // namespace engine
