/*
 * Keeps an ordered list of string members and writes it as one JSON object. Lookups are linear
 * searches by key, and removal only clears a flag, so writing skips absent members while their
 * place and buffers wait for the next Set.
 */
#include "shell/diagnostics/BIRecord.h"

#include <algorithm>

namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

BIRecord::Member* BIRecord::Find(std::string_view key) {
    const auto found = std::find_if(members_.begin(), members_.end(), [key](const Member& m) { return m.key == key; });
    return found == members_.end() ? nullptr : &*found;
}

const BIRecord::Member* BIRecord::Find(std::string_view key) const {
    // Casting const away lets both overloads share one search; the other overload changes nothing.
    return const_cast<BIRecord*>(this)->Find(key);
}

void BIRecord::Set(std::string_view key, std::string_view value) {
    Member* member = Find(key);
    if (member == nullptr) member = &members_.emplace_back(Member{std::string(key), {}, false});
    member->value.assign(value);
    member->present = true;
}

void BIRecord::Remove(std::string_view key) {
    if (Member* member = Find(key)) member->present = false;
}

bool BIRecord::Has(std::string_view key) const {
    const Member* member = Find(key);
    return member != nullptr && member->present;
}

void BIRecord::AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xf];
                    out += kHex[c & 0xf];
                } else {
                    out += c;
                }
        }
    }
}

void BIRecord::WriteTo(std::string& out) const {
    out.clear();
    out += '{';
    bool first = true;
    for (const Member& member : members_) {
        if (!member.present) continue;
        // The separator depends on what was written, not on the index, because leading members may
        // be absent.
        if (!first) out += ", ";
        first = false;
        out += '"';
        AppendEscaped(out, member.key);
        out += "\":\"";
        AppendEscaped(out, member.value);
        out += '"';
    }
    out += '}';
}
