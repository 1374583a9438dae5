/*
 * Turns a list of key names into one byte string, peeling off prefixes and then looking each name
 * up in a fixed table. The list is split on whitespace, so a blank to be sent has to be written as
 * Space. An empty list gives an empty string.
 */
#include "bench/app/terminal/key_bytes.h"

#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

namespace bench_terminal {

namespace {

const std::map<std::string, std::string>& NamedKeys() {
    static const std::map<std::string, std::string> keys = {
        {"Enter", "\r"},         {"Escape", "\x1b"},    {"Tab", "\t"},       {"BTab", "\x1b[Z"},
        {"BSpace", "\x7f"},      {"Space", " "},        {"Up", "\x1b[A"},    {"Down", "\x1b[B"},
        {"Right", "\x1b[C"},     {"Left", "\x1b[D"},    {"Home", "\x1b[H"},  {"End", "\x1b[F"},
        {"IC", "\x1b[2~"},       {"Insert", "\x1b[2~"}, {"DC", "\x1b[3~"},   {"Delete", "\x1b[3~"},
        {"PPage", "\x1b[5~"},    {"PageUp", "\x1b[5~"}, {"PgUp", "\x1b[5~"}, {"NPage", "\x1b[6~"},
        {"PageDown", "\x1b[6~"}, {"PgDn", "\x1b[6~"},   {"F1", "\x1bOP"},    {"F2", "\x1bOQ"},
        {"F3", "\x1bOR"},        {"F4", "\x1bOS"},      {"F5", "\x1b[15~"},  {"F6", "\x1b[17~"},
        {"F7", "\x1b[18~"},      {"F8", "\x1b[19~"},    {"F9", "\x1b[20~"},  {"F10", "\x1b[21~"},
        {"F11", "\x1b[23~"},     {"F12", "\x1b[24~"},
    };
    return keys;
}

std::string OneKey(const std::string& name) {
    // The rest is resolved again, so prefixes nest: M-C-a gives Escape, then 0x01. A bare "M-"
    // fails the size test, is not in the table and throws.
    if (name.size() > 2 && name.compare(0, 2, "M-") == 0) return "\x1b" + OneKey(name.substr(2));
    if (name.size() == 3 && name.compare(0, 2, "C-") == 0 && std::isalpha(static_cast<unsigned char>(name[2]))) {
        // Keeping the low five bits drops the letter's case: 0x63 and 0x43 both give 3 for C-c and
        // C-C.
        return std::string(1, static_cast<char>(name[2] & 0x1f));
    }
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7f) return name;
    const auto found = NamedKeys().find(name);
    if (found == NamedKeys().end()) throw std::invalid_argument("no key is named " + name);
    return found->second;
}

}  // namespace

std::string KeyBytes(const std::string& keys) {
    std::istringstream names(keys);
    std::string bytes;
    for (std::string name; names >> name;) bytes += OneKey(name);
    return bytes;
}

}  // namespace bench_terminal
