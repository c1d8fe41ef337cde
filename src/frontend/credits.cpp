/*
 * Steps through the pages of credits.txt to a song of their own. Alarm 0 and a click both call
 * advance, and holding shift hurries the alarm. Past the last page a still Logo takes over, and
 * from then on a further click, or the end of the song, hides the credits. By then show has
 * reached kPages, and drawGui leaves the page list alone.
 */
#include "frontend/credits.h"

#include "core/game.h"
#include "core/print.h"
#include "core/text.h"
#include "engine/audio/audio.h"
#include "engine/data/files.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/world.h"
#include "core/utils.h"
#include "frontend/logo.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/snapshot.h"
#include "world/spiral_pieces.h"

#include <exception>
#include <sstream>

namespace hvx {

HVX_REGISTER(Credits)
HVX_FIELDS(Credits, t) {
    t.whole("show", &Credits::show, 0, Credits::kPages).asset("song", &Credits::song);
}

// Text before the first %% line is dropped, and lines join with #, so the lines %%, A, B, %%, C
// give "A#B" and "C". The list is then padded with blanks or cut to kPages, so a page index below
// that is valid.
std::vector<std::string> credits_pages(const std::string& text) {
    std::vector<std::string> pages;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Without this, a file with Windows line ends would never match %%.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "%%") pages.emplace_back();
        else if (!pages.empty()) pages.back() += pages.back().empty() ? line : "#" + line;
    }
    pages.resize(Credits::kPages);
    return pages;
}

void Credits::create() {
    World& w = world();
    show = 0;
    alarm_[0] = kFirstPage;
    const std::string path = game(w).platform.assets_dir + "/credits.txt";
    const auto text = file_read_text(path);
    if (!text) print(w, "credits: cannot read " + path);
    pages_ = credits_pages(text.value_or(""));

    snd_stop_all(w);
    snd_play(w, "sndNotice");
    w.create<SpiralCont>(0, 0)->bossfight = 1;
    w.destroy_all(MusCont::static_type(), true);
    auto* m = w.create<MusCont>(0, 0);
    // The new MusCont's own song and ambience are stopped before the credits pair replaces them,
    // and its menu alarm is switched off.
    snd_stop(w, m->song);
    snd_stop(w, m->amb);
    m->alarm_[static_cast<int>(MusicCue::menu)] = -1;
    m->song = custom_sound_check(w, "musCredits");
    m->amb = custom_sound_check(w, "ambMenu");
    snd_play(w, m->song);
    song = m->song;

    snapshot_delete(w);
}

void Credits::picture(double sprite, double frame) {
    World& w = world();
    auto* d = w.create<SpiralDebris>(w.view_x + w.view_w / 2, w.view_y + w.view_h / 2);
    d->sprite_index = sprite;
    d->image_index = frame;
    d->image_xscale = d->image_yscale = 1;
    d->image_angle = 0;
    d->still = 1;
    d->depth = -10000;
}

void Credits::advance() {
    World& w = world();
    const bool logo = w.exists<Logo>();
    if (!visible && !logo) return;
    if (logo) {
        visible = false;
        return;
    }
    alarm_[0] = kPage;
    show += 1;
    // Pages 3 to 8 show frames 0 to 5, so page 5 has frame 2.
    if (show >= 3 && show <= 8) picture(sprite_named(w, "sprCreditsTeam"), show - 3);
    if (show == 11) picture(sprite_named(w, "sprMutant11Hurt"), 1);
    if (show >= kPages) {
        auto* l = w.create<Logo>(0, 0);
        l->image_index = Logo::kLastFrame;
        l->alarm_[0] = l->alarm_[1] = -1;
        alarm_[0] = -1;
        return;
    }
    // Comes after the kPages return, since show 19 would index past the list.
    if (pages_[static_cast<std::size_t>(show)].empty()) alarm_[0] = kBlankPage;
}

void Credits::alarm(int n) {
    if (n == 0) advance();
}

void Credits::step() {
    World& w = world();
    if (show >= kPages && !snd_is_playing(w, song) && w.exists<Logo>()) {
        visible = false;
        w.with<Logo>([](Logo& l) { l.visible = false; });
    }
    const InputState& in = w.input;
    // An alarm of -1 fails the test for more than 1, so shift cannot rearm it after the last page.
    if ((in.key_held(vk::shift) || in.key_held(vk::lshift) || in.key_held(vk::rshift)) && alarm_[0] > 1)
        alarm_[0] = 1;
}

void Credits::globalLeftReleased() { advance(); }

void Credits::drawGui() {
    World& w = world();
    if (!visible && !w.exists<Logo>()) return;
    if (show >= kPages) return;
    try {
        draw_text_hvx(w, w.gui_w / 2, w.gui_h / 2, pages_[static_cast<std::size_t>(show)]);
    } catch (const std::exception& e) {
        print(w, std::string("credits: ") + e.what());
    }
}

} // namespace hvx
