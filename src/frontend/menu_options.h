#pragma once
// The settings screen: pages of entries drawn over the screen overlay. A
// change is stored in the main-save map and applied at once; the file is
// written when the screen closes.
#include "core/option_keys.h"
#include "engine/instance.h"
#include "engine/value.h"
#include "engine/world.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hvx {

class MenuOptions;

enum class OptionsCategory { root = 0, audio = 1, video = 2, game = 3, controls = 4, resourcepacks = 5, data = 6 };
constexpr int kOptionPages = 7;

enum class EntryType { category, slider, toggle, button, list, input };

struct OptionEntry {
    std::string name;
    EntryType type = EntryType::button;
    // A number (or a text for LANGUAGE and NICKNAME); a category's page.
    Value value;
    // The save key; nullptr for entries that store nothing.
    const OptionKey* key = nullptr;
    bool invert = false;
    std::vector<std::string> list;
    int pos = 0;
    std::string message;
    // Run on a press with the screen and the entry; a category opens its
    // page only when this is absent or answers true.
    std::function<bool(MenuOptions&, OptionEntry&)> onClick;
    std::function<void(MenuOptions&, OptionEntry&, double x, double y)> onDraw;
    // An input entry's dialog answer.
    std::function<void(MenuOptions&, const std::string& text, double request)> callback;
    double splat = 0;
    // Shown greyed and ignoring presses (a screen that is not there yet).
    bool unavailable = false;

    bool stores() const { return key != nullptr && !value.is_null(); }
};

using OptionPages = std::array<std::vector<OptionEntry>, kOptionPages>;

// The entry table, with every stored value read from the save.
OptionPages build_option_pages(MenuOptions& screen);

// Where a row of the shown page lies and reacts, in overlay pixels.
struct RowPlace {
    double x = 0, y = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
};

class MenuOptions : public Instance {
    HVX_OBJECT(MenuOptions, Instance)
  public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void step() override;
    void drawGui() override;
    void user(int n) override;
    void asyncDialog(const DialogEvent& e) override;

    // Backspace, or the back button.
    void back();
    // Clicks land on these places.
    RowPlace row_place(int i) const;
    std::vector<OptionEntry>& page() { return options[static_cast<std::size_t>(category)]; }
    OptionEntry* entry_named(const std::string& name);
    // Writes the entry's value under its key and applies the options.
    void store(OptionEntry& e);
    // The creation steps that build the pages (RESET OPTIONS runs them again).
    void build();
    // A text dialog whose answer goes to the entry's callback.
    void ask_text(const std::string& caption, const std::string& default_text, int page, int index);

    double category = 0, pointed_item = 0, wait = 1, clickable = 0, ingame = 0, restart = 0;
    double default_viewx = 0, default_viewy = 0, rp_warning = 0, sliderheld = 0;
    double editing_mode = 0, remap_pos = 0, erasing_progress = 0, press = 0;
    double funnysound = -1;
    std::vector<std::string> languages;
    OptionPages options;
    // Dialog request id -> the entry (page, index) whose callback answers it.
    std::map<double, std::pair<int, int>> async_options;

  private:
    void handle_rows(bool pressed, bool pad);
    void draw_row(OptionEntry& e, int i, bool pointed);
    void notice();
};

// A press of the settings screen: the left button or the first touch let go.
bool options_released(World& w);
// The GAMEPAD option.
bool options_gamepad(World& w);
// The settings screen's rows and pointer, in overlay pixels.
double options_pointer_x(World& w);
double options_pointer_y(World& w);
// A nickname as the NICKNAME entry cleans it ("<br>", "&", "?" and "\"
// removed, "+" to a blank).
std::string clean_nickname(std::string text);
// Characters, not bytes, of a UTF-8 text.
std::size_t text_length(const std::string& utf8);

// Control remapping and the touch-layout editor (remap.cpp).
void start_remap(MenuOptions& screen);
void reset_controls(MenuOptions& screen);
// Each frame while `editing_mode` is on with the gamepad: asks for the next button.
void remap_prompt(MenuOptions& screen);
// The back step while editing.
void end_editing(MenuOptions& screen);

// RESET OPTIONS and ERASE PROGRESS (erase_progress.cpp).
void confirmation_screen(MenuOptions& screen);
// The erase timer ran out.
void erase_now(MenuOptions& screen);
// The third YES's drone and its silence, taken back.
void undo_drone(MenuOptions& screen);


} // namespace hvx
