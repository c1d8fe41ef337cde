#pragma once
// INI files ("configs.ini"): read through inih, written back as key=value
// lines. Numbers are written without a fraction when whole, texts in double
// quotes (bare when only that fits the line and reads back the same); the
// reader takes quoted and unquoted values. Sections and keys
// match without regard to ASCII case, as INI files do elsewhere.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

class IniFile {
public:
    // inih reads lines into a fixed buffer and would take the rest of a
    // longer line as a line of its own: longer lines are refused on reading
    // and texts are cut to fit on writing.
    static constexpr std::size_t kMaxLine = 190;

    // False when the file is missing, unreadable or has a malformed line
    // (the last two are logged); the contents are then empty.
    bool load(const std::string& path);
    bool parse(std::string_view text, std::string* error = nullptr);
    bool save(const std::string& path) const;
    std::string to_text() const;

    bool has(std::string_view section, std::string_view key) const;
    std::string get_text(std::string_view section, std::string_view key, std::string_view fallback = "") const;
    // The fallback when absent or not a number.
    double get_number(std::string_view section, std::string_view key, double fallback = 0) const;
    // The keys of a section in file order (none when it is absent).
    std::vector<std::string> keys(std::string_view section) const;
    // Every entry, read or set, is held as it will be written back, so that
    // the file reads the same at the next start. Line breaks cannot live in a
    // line-based file: they become blanks. Blanks before a ';' are dropped,
    // since inih reads " ;" as a comment. A text too long for its line even
    // bare is cut to fit in quotes (at a character boundary). A key too long
    // for any line is refused.
    void set_text(std::string_view section, std::string_view key, std::string_view value);
    void set_number(std::string_view section, std::string_view key, double value);
    void remove(std::string_view section, std::string_view key);

private:
    struct Entry {
        std::string key, value;
        bool number = false;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Entry* find(std::string_view section, std::string_view key);
    const Entry* find(std::string_view section, std::string_view key) const;
    Entry& slot(std::string_view section, std::string_view key);
    // Makes the entry's line fit (see set_text); false when nothing can.
    static bool fit(Entry& e);
    static bool quoted_fits(const Entry& e);
    static bool bare_fits(const Entry& e);
    static int on_value(void* user, const char* section, const char* name, const char* value);
    std::vector<Section> sections_;
};

} // namespace hvx
