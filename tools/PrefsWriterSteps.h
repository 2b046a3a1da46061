#pragma once
// The line protocol between tools/prefs_writer and the crash test that kills it.
// The writer prints "> STEP" before each store call and "ok" once it returned, so
// the reader knows every acknowledged step and the one that may have been cut off.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace prefswriter {

enum class Op : char { Int = 'i', Float = 'f', String = 's', Delete = 'd' };

struct Step {
    Op op = Op::Int;
    std::string key;
    long long number = 0;   // Int: the value
    float real = 0.0f;      // Float: the value
    std::size_t length = 0; // String: the value is fill(key, length)
};

// The string stored by a String step: its length and content follow from key and length.
inline std::string fill(const std::string& key, std::size_t length) {
    std::string s = key + "#" + std::to_string(length) + ":";
    s.reserve(s.size() + length);
    for (std::size_t j = 0; j < length; ++j) s += static_cast<char>('a' + (j * 31 + length) % 26);
    return s;
}

inline std::string format(const Step& step) {
    std::string line(1, static_cast<char>(step.op));
    line += ' ' + step.key;
    char number[64];
    switch (step.op) {
    case Op::Int: line += ' ' + std::to_string(step.number); break;
    case Op::Float:
        std::snprintf(number, sizeof number, " %a", static_cast<double>(step.real)); // exact round trip
        line += number;
        break;
    case Op::String: line += ' ' + std::to_string(step.length); break;
    case Op::Delete: break;
    }
    return line;
}

inline bool parse(const std::string& line, Step* step) {
    std::istringstream in(line);
    char op = 0;
    if (!(in >> op >> step->key)) return false;
    step->op = static_cast<Op>(op);
    switch (step->op) {
    case Op::Int: return static_cast<bool>(in >> step->number);
    case Op::Float: {
        std::string text;
        if (!(in >> text)) return false;
        step->real = static_cast<float>(std::strtod(text.c_str(), nullptr));
        return true;
    }
    case Op::String: return static_cast<bool>(in >> step->length);
    case Op::Delete: return true;
    }
    return false;
}

} // namespace prefswriter
