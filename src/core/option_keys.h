#pragma once
// The save keys of the options and their defaults: the settings screen's
// entries and the start-time load both name them from here.
namespace hvx {

struct OptionKey {
    const char* section;
    const char* name;
    double fallback = 0;
    // The default on desktop builds, where it differs from the phones' one.
    double desktop_fallback = -1;
    // A text option's default (then `fallback` is unused).
    const char* text_fallback = nullptr;
};

namespace optkey {
inline constexpr OptionKey sound{"options", "sound", 1};
inline constexpr OptionKey music{"options", "music", 1};
inline constexpr OptionKey sfx{"options", "sfx", 1};
inline constexpr OptionKey resolution{"visual", "resolution", 1};
inline constexpr OptionKey activecam{"visual", "activecam", 1};
inline constexpr OptionKey walls{"visual", "walls", 1};
inline constexpr OptionKey particles{"visual", "particles", 0};
inline constexpr OptionKey bloom{"visual", "bloom", 1};
inline constexpr OptionKey hud{"visual", "hud", 1};
inline constexpr OptionKey crosshair{"visual", "crosshair", 0};
inline constexpr OptionKey language{"etc", "language", 0, -1, "en"};
inline constexpr OptionKey name{"etc", "name", 0, -1, "unnamed"};
inline constexpr OptionKey timer{"visual", "timer", 1};
inline constexpr OptionKey bossintro{"visual", "bossintro", 1};
inline constexpr OptionKey screenshake{"visual", "screenshake", 1};
inline constexpr OptionKey pausebutton{"options", "pausebutton", 1, 0};
inline constexpr OptionKey sideart{"options", "sideart", 1};
inline constexpr OptionKey assist{"controls", "assist", 1};
inline constexpr OptionKey simplify{"visual", "simplify", 0};
inline constexpr OptionKey gamepad{"options", "gamepad", 0};
inline constexpr OptionKey aimbot{"controls", "aimbot", 0};
inline constexpr OptionKey volumecontrol{"controls", "volumecontrol", 1};
inline constexpr OptionKey scale{"controls", "scale", 0.5};
// Kept by the start-time load only; no settings entry shows them.
inline constexpr OptionKey firemode{"controls", "firemode", 0};
inline constexpr OptionKey assistpos{"controls", "assistpos", 1};
} // namespace optkey

// A key's default on this build.
inline double option_default(const OptionKey& k, bool desktop) {
    return desktop && k.desktop_fallback >= 0 ? k.desktop_fallback : k.fallback;
}

} // namespace hvx
