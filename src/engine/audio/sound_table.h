#pragma once
// The sound manifest: every sound, song and ambience the game names, known
// by name and by number. A name not in the manifest does not exist.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hvx {

// What a placeholder for the entry sounds like.
enum class SoundCategory { Generic, Shot, Hit, Explosion, Pickup, Voice, Interface, Music, Ambience };

// Returns false for an unknown word.
bool parse_sound_category(std::string_view word, SoundCategory& out);
const char* sound_category_name(SoundCategory c);

struct SoundInfo {
    std::string name;
    int number = -1;
    SoundCategory category = SoundCategory::Generic;
    double seconds = 0; // a placeholder song's length when it must have one ("120s"); 0: the usual loop
};

class SoundTable {
public:
    static constexpr int kNoSound = -1;
    // Sound numbers stay below this; streams and playing copies live above.
    static constexpr int kMaxNumber = (1 << 20) - 1;
    // The longest placeholder length a line may ask for.
    static constexpr double kMaxPlaceholderSeconds = 600;

    // Lines: name number category [notes]; number "-" takes the next free
    // number after all numbered entries, in file order. '#' starts a
    // comment line. Bad lines are reported and skipped. False when the file
    // cannot be read.
    bool load_manifest(const std::string& path);
    bool load_manifest_text(std::string_view text, std::string_view origin = "sound manifest");

    // kNoSound when there is no such sound.
    int find(std::string_view name) const;
    const SoundInfo* get(int number) const;
    std::size_t size() const { return count_; }

    template <class F> void for_each(F&& f) const {
        for (const auto& s : by_number_)
            if (s.number >= 0) f(s);
    }

private:
    bool add(SoundInfo info, std::string_view where);

    std::vector<SoundInfo> by_number_;
    std::unordered_map<std::string, int> by_name_;
    std::size_t count_ = 0;
};

} // namespace hvx
