#pragma once
// "configs.ini": sections of key = value lines. A small reader and writer of
// our own for now; keeps every section and key it does not know, in order.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hvx {

class IniFile {
public:
    // Lines it cannot read are skipped.
    static IniFile parse(std::string_view text);
    std::string write() const;

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // A number, or the fallback when missing or not a number.
    double get_number(std::string_view section, std::string_view key, double fallback) const;
    std::string get_text(std::string_view section, std::string_view key, std::string_view fallback) const;
    void set_number(std::string_view section, std::string_view key, double value);
    void set_text(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Entry {
        std::string key, value;
        bool quoted = false;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section& section(std::string_view name);
    void set(std::string_view section, std::string_view key, std::string value, bool quoted);
    std::vector<Section> sections_;
};

} // namespace hvx
