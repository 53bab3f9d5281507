#pragma once

#include <string>
#include <string_view>
#include <vector>

// The record under construction: one JSON object reused for every record, so each record carries
// every key set so far. Members keep the place where they were first set; a removed member keeps
// its place for when it is set again. Values are always JSON strings.
//
// Text form: {"key":"value", "key":"value"}: ", " between members, ":" alone between key and
// value, and in values the JSON escapes for backslash, double quote, newline, carriage return,
// tab, backspace and form feed (other control characters as \u00XX). Setting a member that exists
// reuses its buffers, so a warm record allocates nothing until its text is copied out.
class BIRecord {
public:
    void Set(std::string_view key, std::string_view value);
    void Remove(std::string_view key);
    bool Has(std::string_view key) const;
    // The text form into `out`, replacing what was there.
    void WriteTo(std::string& out) const;

    static void AppendEscaped(std::string& out, std::string_view text);

private:
    struct Member {
        std::string key;
        std::string value;
        bool present = false;
    };

    Member* Find(std::string_view key);
    const Member* Find(std::string_view key) const;

    std::vector<Member> members_;
};
