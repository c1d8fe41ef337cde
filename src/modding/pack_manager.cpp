/*
 * Drives the screen that lists installed resource packs, browses a remote catalogue and installs
 * from it. Requests go out through the host and their answers come back by id to asyncHttp, which
 * routes them to the catalogue, a pack's metadata, an image or the download. step runs the list or
 * detail view only while nothing loads and no error is shown; the draw methods read the same
 * items, page, mode and selection. itemsinfo maps a pack's key to its index in items, so the two
 * must be cleared together. Changes to packs only set restart, on which cleanup reloads them.
 */
#include "modding/pack_manager.h"

#include "core/files_gate.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/print.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/data/files.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx/renderer.h"
#include "engine/log.h"
#include "engine/net/http.h"
#include "frontend/back_button.h"
#include "modding/pack_files.h"
#include "modding/pack_install.h"
#include "modding/resource_packs.h"
#include "render/snd.h"
#include "run/depths.h"

#include <chrono>
#include <cmath>

namespace hvx {

HVX_REGISTER(ResourcepackManager)
HVX_FIELDS(ResourcepackManager, t) {
    t.number("count", &ResourcepackManager::count, 0, kAnyNumber);
    t.number("unlisted", &ResourcepackManager::unlisted, 0, kAnyNumber);
    t.number("page", &ResourcepackManager::page, 0, kAnyNumber);
    t.number("mode", &ResourcepackManager::mode, 0, 4);
    t.number("loading", &ResourcepackManager::loading, 0, 3);
    t.number("restart", &ResourcepackManager::restart, 0, 1);
}

namespace {

using namespace pack_screen;

constexpr std::size_t kMaxText = 512; // any one text of a search result
// The order is the cycle of the sort button, and the index is also the frame drawn for it. A
// trailing " V" marks ascending order.
const char* const kSorts[] = {"stars", "updated", "stars V", "updated V"};

double now_us() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// An empty base means that no address is set, and the empty result tells callers that there is
// nothing to request.
std::string joined(std::string base, const std::string& rest) {
    if (base.empty()) return {};
    if (base.back() != '/') base += '/';
    return base + rest;
}

// A repository's full name as the code host writes it: "owner/name" of
// letters, digits, '.', '-' and '_'. Anything else never reaches an address.
bool safe_repo(const std::string& s) {
    // Exactly one slash with text on both sides: "owner/name" passes, while "owner", "/name",
    // "owner/" and "a/b/c" fail. A second slash already falls to the character test, as only the
    // first is skipped.
    const auto slash = s.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == s.size() || s.size() > 200) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (i == slash) continue;
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
    }
    // The character test allows dots, so ".." as a whole part has to be refused here; otherwise it
    // would climb a level in the addresses built from the key.
    return s.substr(0, slash) != ".." && s.substr(slash + 1) != ".." && s.find('/', slash + 1) == std::string::npos;
}

std::string text_at(const Value& rec, const char* key, std::size_t max = kMaxText) {
    const auto it = rec.find(key);
    if (it == rec.end() || !it->is_string()) return {};
    return utf8_prefix(it->get<std::string>(), max);
}

void erase_all(std::string& s, std::string_view what) {
    // Searching again from the start also catches a match that an erasure creates: "@@qq" loses
    // its middle "@q", which leaves "@q", and that goes too.
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what)) s.erase(p, what.size());
}

bool in_list(const Value& list, const std::string& name) {
    if (!list.is_array()) return false;
    for (const Value& v : list)
        if (v.is_string() && v.get<std::string>() == name) return true;
    return false;
}

std::string upper_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool near(double x, double y, double cx, double cy, double r) { return point_distance(x, y, cx, cy) <= r; }

} // namespace

// For "stars V" the key is "stars" and the order is asc; plain "updated" gives sort=updated and
// order=desc. The page size of 30 is fixed in the address, and the page number is the remote one,
// not the page shown on screen.
std::string pack_search_url(World& world, double remote_page, const std::string& sort) {
    const bool asc = sort.size() > 2 && sort.substr(sort.size() - 2) == " V";
    const std::string key = asc ? sort.substr(0, sort.size() - 2) : sort;
    return joined(game(world).remote.pack_search, "search/repositories?q=hvxm%20resourcepack&per_page=30&page=" +
                                                      number_text(remote_page) + "&sort=" + key +
                                                      "&order=" + (asc ? "asc" : "desc"));
}

ResourcepackManager* open_resourcepack_screen(World& w, bool browse) {
    auto* m = w.create<ResourcepackManager>(0, 0);
    if (!browse) {
        m->list();
        return m;
    }
    const UberCont* uc = uber(w);
    if (!uc || uc->opt_online == 0) m->error = "DISABLE OFFLINE MODE TO#BROWSE RESOURCEPACKS";
    else if (uc->rp_bl_req != -1) m->error = "EXTRA INFO IS NOT LOADED YET,#TRY AGAIN LATER";
    else m->browse();
    return m;
}

void ResourcepackManager::create() {
    World& w = world();
    depth = depth::back_button + 1;
    // Remembers which version of each repository is installed, so catalogue rows can be marked. A
    // pack without a date is stored as an empty string, which differs from a dated catalogue entry
    // and so shows as an update.
    for (const Resourcepack& p : pack_globals(w).Resourcepacks) {
        const auto repo = p.info.find("repo");
        if (repo == p.info.end() || !repo->is_string()) continue;
        const auto upd = p.info.find("updated");
        version[repo->get<std::string>()] = upd != p.info.end() && upd->is_string() ? upd->get<std::string>() : "";
    }
    back_button(true);
}

void ResourcepackManager::back_button(bool present) {
    World& w = world();
    if (present && !w.exists<BackButton>()) w.create<BackButton>(w.view_x, w.view_y);
    if (!present) w.destroy_all(BackButton::static_type(), false);
}

void ResourcepackManager::list() {
    World& w = world();
    items.clear();
    itemsinfo.clear();
    for (const Resourcepack& p : pack_globals(w).Resourcepacks) {
        ResourcepackItem it;
        it.name = p.name;
        it.description = p.description;
        const auto repo = p.info.find("repo");
        it.key = repo != p.info.end() && repo->is_string() ? repo->get<std::string>() : p.id;
        it.url = text_at(p.info, "url");
        it.stars = -1;
        it.state = p.active;
        // This icon comes from the loaded pack, so it is not added to icons, whose sprites cleanup
        // deletes.
        it.icon = p.icon;
        it.descriptionShort = p.descriptionShort;
        it.owner = text_at(p.info, "owner");
        it.updated = text_at(p.info, "updated");
        it.path = p.path;
        itemsinfo[it.key] = items.size();
        items.push_back(std::move(it));
    }
    count = static_cast<double>(items.size());
}

// Asks for the next remote page; items already listed stay and the answer is appended. loading
// blocks step until then, so list_step sends no second request meanwhile.
void ResourcepackManager::browse() {
    World& w = world();
    browsing = 1;
    print(w, "Browsing packs. Page:", next_remote_page);
    loading = fetching;
    appear.fill(0);
    mode = catalogue;
    HttpRequest r;
    r.url = pack_search_url(w, next_remote_page, sort);
    req = r.url.empty() ? -1 : game(w).host->http_request(r);
    if (req < 0) {
        // Nothing will answer: no address, or the request could not be sent.
        error = "FETCH FAILED!";
        loading = idle;
    }
}

// slot is -1 for the icon and otherwise the index of a screenshot. The request is recorded under
// its id together with its temporary file, so that image_answer can place the sprite and delete
// the file, and cleanup can delete the files of requests still unanswered.
double ResourcepackManager::request_image(const std::string& url, const std::string& key, int slot) {
    World& w = world();
    const auto folder = data_file(w, "_download");
    if (url.empty() || !folder || !dir_create(*folder)) return -1;
    HttpRequest r;
    r.url = url;
    // The map's size alone can repeat after answers are erased, so the instance id and the time
    // are added to keep names apart.
    r.file = *folder + "/img-" + number_text(id) + "-" + std::to_string(images_.size()) + "-" +
             number_text(now_us()) + ".png";
    r.max_bytes = kMaxPngBytes;
    const double rid = game(w).host->http_request(r);
    if (rid >= 0) images_[rid] = {key, r.file, slot};
    return rid;
}

void ResourcepackManager::loadresourcepack(ResourcepackItem& item) {
    World& w = world();
    // A key is asked for once; whoever wants it asked for again must erase it from itemsinfo
    // first.
    if (itemsinfo.contains(item.key)) return;
    // The index comes from pointer arithmetic, so item must be an element of items and not a copy.
    itemsinfo[item.key] = static_cast<std::size_t>(&item - items.data());
    // State -1 is waiting for metadata, -2 failed, 1 usable, and 0 an installed pack that is
    // disabled.
    item.state = -1;
    HttpRequest r;
    r.url = joined(game(w).remote.pack_raw, item.key + "/master/meta.json");
    const double rid = r.url.empty() ? -1 : game(w).host->http_request(r);
    if (rid >= 0) sub[rid] = item.key;
    else item.state = -2;
    request_image(joined(game(w).remote.pack_raw, item.key + "/master/icon.png"), item.key, -1);
}

// Looked up by key on each call rather than kept as a pointer, since items can reallocate when a
// catalogue page is appended. The result holds only until items changes; null means nothing is
// selected or the key is gone.
ResourcepackItem* ResourcepackManager::selected_item() {
    for (auto& it : items)
        if (it.key == selected) return &it;
    return nullptr;
}

// Turns one search answer into items without touching the screen's state. An entry that is no
// object, that is unlisted by full name or owner, or whose name fails safe_repo is counted in
// hidden and left out, so the caller can account for it.
CataloguePage read_catalogue(std::string_view body, bool success, const Value& unlisted) {
    CataloguePage page;
    const auto v = pack_json_parse(body, page.why);
    page.ok = success && v && v->is_object() && v->contains("items") && (*v)["items"].is_array();
    if (!page.ok) {
        // A refusal by the rate limit can still be JSON, with a message in place of items, so it
        // is recognised here even though success is false.
        page.rate_limited = v && v->is_object() && text_at(*v, "message").find("rate limit") != std::string::npos;
        if (v) page.why = "the answer has no \"items\"";
        return page;
    }
    const auto total = v->find("total_count");
    page.total = total != v->end() && total->is_number() ? std::max(0.0, total->get<double>()) : 0;
    std::size_t n = 0;
    for (const Value& r : (*v)["items"]) {
        if (++n > kMaxCatalogueResults) break;
        if (!r.is_object()) {
            page.hidden += 1;
            continue;
        }
        const std::string full = text_at(r, "full_name");
        const auto owner_rec = r.find("owner");
        const std::string owner = owner_rec != r.end() && owner_rec->is_object() ? text_at(*owner_rec, "login") : "";
        if (in_list(unlisted, full) || in_list(unlisted, owner) || !safe_repo(full)) {
            page.hidden += 1;
            continue;
        }
        ResourcepackItem it;
        it.name = text_at(r, "name");
        it.description = text_at(r, "description");
        it.key = full;
        it.url = text_at(r, "html_url");
        const auto stars = r.find("stargazers_count");
        it.stars = stars != r.end() && stars->is_number() ? stars->get<double>() : 0;
        it.state = -1;
        it.descriptionShort = it.description;
        it.owner = owner;
        it.updated = text_at(r, "updated_at");
        page.items.push_back(std::move(it));
    }
    return page;
}

// Overlays the pack's meta.json on what the search gave. Fields it lacks keep their old value, a
// name that is present but no string becomes empty, and a text that does not parse leaves the item
// untouched.
bool apply_remote_meta(ResourcepackItem& item, std::string_view body, std::string& why) {
    const auto v = pack_json_parse(body, why);
    if (!v || !v->is_object()) {
        if (v) why = "not a JSON object";
        return false;
    }
    if (v->contains("name")) item.name = text_at(*v, "name", 32);
    erase_all(item.name, "@q");
    if (v->contains("description")) item.description = text_at(*v, "description", 1 << 16);
    // Without a short description the start of the long one serves, and line breaks turn to spaces
    // because the row has one line for it.
    std::string s = v->contains("descriptionShort") ? text_at(*v, "descriptionShort", 64)
                                                    : utf8_prefix(item.description, 64);
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    erase_all(s, "@q");
    item.descriptionShort = s;
    return true;
}

void ResourcepackManager::catalogue_answer(const HttpEvent& e) {
    World& w = world();
    // Cleared before the returns below, so each failure leaves the loading state and its error can
    // be shown.
    req = -1;
    loading = idle;
    // No answer at all; an answer that is no success may still say why
    // (the code host's rate limit comes as one).
    if (e.status == 0 || (!e.ok() && e.body.empty())) {
        print(w, "RPBrowser request failed:", e.error.empty() ? "HTTP status " + std::to_string(e.status) : e.error);
        error = "FETCH FAILED!";
        return;
    }
    const UberCont* uc = uber(w);
    if (!uc || !uc->rp_unlisted.is_array()) {
        error = "WASN'T ABLE TO FETCH EXTRA INFO";
        return;
    }
    CataloguePage got = read_catalogue(e.body, e.ok(), uc->rp_unlisted);
    if (!got.ok) {
        print(w, "RPBrowser parse failed: " + got.why);
        error = got.rate_limited ? "YOU'VE BEEN RATE LIMITED.\nTRY AGAIN LATER" : "FETCH FAILED!";
        return;
    }
    // The total is replaced, as each answer carries the whole count, but hidden entries add up
    // over the pages.
    count = got.total;
    unlisted += got.hidden;
    for (ResourcepackItem& it : got.items) {
        bool twice = false;
        for (const auto& had : items) twice = twice || had.key == it.key;
        if (twice) {
            unlisted += 1; // a repository that moved between pages is listed once
            continue;
        }
        // An append may reallocate items; itemsinfo survives that because it holds indexes.
        items.push_back(std::move(it));
    }
    next_remote_page += 1;
}

void ResourcepackManager::meta_answer(const HttpEvent& e, const std::string& key) {
    World& w = world();
    const auto at = itemsinfo.find(key);
    if (at == itemsinfo.end() || at->second >= items.size()) return;
    ResourcepackItem& item = items[at->second];
    // Failed unless proven otherwise: only a successful answer whose body parses changes this to
    // 1. A row left at -2 is asked for again by list_step while it is in view.
    item.state = -2;
    std::string why = e.ok() ? "" : (e.error.empty() ? "HTTP status " + std::to_string(e.status) : e.error);
    if (e.ok() && apply_remote_meta(item, e.body, why)) item.state = 1;
    else print(w, "RPBrowser failed to load meta.json of", key, "-", why);
    snd_play(w, "sndUiAppear");
}

void ResourcepackManager::image_answer(const HttpEvent& e, const Image& img) {
    World& w = world();
    // A failed image leaves a negative sprite, which the draw methods take as the sign to show a
    // placeholder.
    double spr = -1;
    if (e.ok() && w.renderer && file_exists(img.file)) {
        spr = w.renderer->sprite_add(img.file, 1, 0, 0);
        if (spr >= 0) icons.push_back(spr);
    }
    // Deleted on failure as well; by now the image's entry is out of images_, so cleanup would no
    // longer find the file.
    file_delete(img.file);
    // Matched by key, since a change of sort rebuilds items while image requests stay open; the
    // new item may not have its screenshots vector yet, hence the size check.
    for (auto& it : items) {
        if (it.key != img.key) continue;
        if (img.slot < 0) it.icon = spr;
        else if (static_cast<std::size_t>(img.slot) < it.screenshots.size()) it.screenshots[static_cast<std::size_t>(img.slot)] = spr;
    }
}

void ResourcepackManager::start_download(const ResourcepackItem& item) {
    World& w = world();
    const auto folder = data_file(w, "_download");
    HttpRequest r;
    r.url = joined(game(w).remote.pack_archive, item.key + "/archive/refs/heads/master.zip");
    if (!folder || r.url.empty() || !dir_create(*folder)) {
        error = "INSTALL FAILED.#DOWNLOAD FAILURE";
        return;
    }
    r.file = *folder + "/" + number_text(std::floor(now_us())) + ".zip";
    download_file = r.file;
    loading = downloading;
    status.clear();
    download = game(w).host->http_request(r);
    // Alarm 0 is the download's timeout. It is set to -1 when the download ends or cannot start.
    alarm_[0] = 900;
    back_button(false); // the screen cannot be left while it downloads
    if (download < 0) {
        loading = idle;
        error = "INSTALL FAILED.#DOWNLOAD FAILURE";
        alarm_[0] = -1;
    }
}

void ResourcepackManager::download_answer(const HttpEvent& e) {
    World& w = world();
    if (e.state == HttpState::Progress) {
        // With a known total the status is a percentage: 250000 of 1000000 bytes show as "25%".
        // Without one, the same bytes read as "250 KB".
        status = e.total > 0 ? scrAddZero(std::round(100.0 * static_cast<double>(e.received) / e.total), 2) + "%"
                             : number_text(static_cast<double>(e.received) / 1000) + " KB";
        // Raised but not lowered, so a download that keeps moving goes on: an alarm at 120 goes up
        // to 300, while one at 700 stays.
        alarm_[0] = std::max(alarm_[0], 300.0);
        back_button(false);
        return;
    }
    download = -1;
    PackOrigin origin;
    if (const ResourcepackItem* it = selected_item())
        origin = {it->key, it->url, it->owner, it->updated};
    const double r = e.ok() ? install_pack(w, download_file, &origin) : install_result::cannot_extract;
    // drawGui compares error with this exact text to pick the success colour, so the two literals
    // must change together.
    if (r == install_result::installed) error = "INSTALLED SUCCESSFULLY!";
    else
        error = std::string("INSTALL FAILED.#") + (r == -1   ? "DOWNLOAD FAILURE"
                                                   : r == -2 ? "EXTRACTION OR DOWNLOAD FAILURE"
                                                   : r == -3 ? "SOME INNER ARCHIVES ARE MALFORMED"
                                                             : "META JSON STRUCTURE IS MALFORMED");
    file_delete(download_file);
    if (const std::string& root = game(w).data_dir(); !root.empty()) files::remove_tree_inside(root, "_download");
    back_button(true);
    alarm_[0] = -1;
    loading = idle;
    // Set after a failure too, so cleanup reloads the packs whatever the result.
    restart = 1;
}

void ResourcepackManager::asyncHttp(const HttpEvent& e) {
    // Ids below zero are refused first, because req and download hold -1 while idle and would
    // match them.
    if (e.id < 0) return;
    const double id_ = e.id;
    if (id_ == download) return download_answer(e);
    // Progress is of use only to the download. The other requests are forgotten at their first
    // event handled below, so a progress event must not get there.
    if (e.state == HttpState::Progress) return;
    if (id_ == req) return catalogue_answer(e);
    if (const auto s = sub.find(id_); s != sub.end()) {
        // Copied before the erase, which destroys the entry, as the handler still needs it.
        const std::string key = s->second;
        sub.erase(s);
        return meta_answer(e, key);
    }
    if (const auto i = images_.find(id_); i != images_.end()) {
        const Image img = i->second;
        images_.erase(i);
        image_answer(e, img);
    }
}

void ResourcepackManager::alarm(int n) {
    if (n != 0 || loading != downloading) return;
    error = "TIMED OUT.";
    loading = idle;
    back_button(true);
}

void ResourcepackManager::ask_screenshots(ResourcepackItem& item) {
    World& w = world();
    if (!item.screenshots.empty()) return;
    // Filled before any request, so the non-empty vector marks the item as asked and later steps
    // do not ask again. Each entry stays -1 until its image loads.
    item.screenshots.assign(3, -1);
    for (int i = 0; i < 3; ++i) {
        const std::string file = "screenshot" + std::to_string(i + 1) + ".png";
        // An installed pack has a path and loads the files directly; a catalogue entry has none
        // and fetches them. The file name is appended without a slash, so path must end in one.
        if (!item.path.empty()) {
            if (w.renderer && file_exists(item.path + file)) {
                const double spr = w.renderer->sprite_add(item.path + file, 1, 0, 0);
                item.screenshots[static_cast<std::size_t>(i)] = spr;
                if (spr >= 0) icons.push_back(spr);
            }
        } else {
            request_image(joined(game(w).remote.pack_raw, item.key + "/master/" + file), item.key, i);
        }
    }
}

void ResourcepackManager::back() {
    World& w = world();
    if (mode == detail) {
        mode = browsing == 1 ? catalogue : installed;
        appear.fill(0);
    } else {
        instance_destroy();
    }
    snd_play(w, "sndUiBack");
}

void ResourcepackManager::press_at(double px, double py) {
    World& w = world();
    const double vw = w.gui_w, vh = w.gui_h, cx = vw / 2;
    if (mode == detail) {
        ResourcepackItem* it = selected_item();
        if (!it) return;
        if (near(px, py, vw - 32, 48, 16) && url_is_web(it->url)) {
            snd_play(w, "sndUiOpen");
            game(w).host->open_url(it->url);
        } else if (near(px, py, vw - 64, 48, 16)) {
            if (browsing == 1 && it->path.empty()) {
                if (it->state != 1) return;
                snd_play(w, "sndUiOpen");
                start_download(*it);
            } else if (!it->path.empty()) {
                snd_play(w, "sndUiOpen");
                // The toggle is stored as a marker file inside the pack: present means off, absent
                // means on. The loaded packs are left alone until cleanup.
                const std::string marker = it->path + "disable.d";
                if (file_exists(marker)) {
                    file_delete(marker);
                    it->state = 1;
                } else {
                    file_write_text(marker, "");
                    it->state = 0;
                }
                restart = 1;
            }
        }
        return;
    }
    const double total = shown_total();
    if (arrows_ && total > 0) {
        // Index of the last page. Taking 1 off the total keeps an exactly full page from opening
        // an empty one: a total equal to kRows gives 0, and one more gives 1.
        const double last = std::floor((total - 1) / kRows);
        if (near(px, py, cx - 48, vh - 12, 12) && page > 0) {
            page -= 1;
            appear.fill(0);
            snd_play(w, "sndUiOpen");
            return;
        }
        if (near(px, py, cx + 48, vh - 16, 12)) {
            page = page >= last ? 0 : page + 1;
            appear.fill(0);
            snd_play(w, "sndUiOpen");
            return;
        }
    }
    if (mode == catalogue && near(px, py, vw - 24, vh - 16, 16)) {
        std::size_t i = 0;
        while (i < 4 && sort != kSorts[i]) ++i;
        // From "updated V", index 3, the next is (3 + 1) % 4 = 0, "stars". A sort not in the table
        // stops at index 4 and goes on to 5 % 4 = 1, "updated".
        sort = kSorts[(i + 1) % 4];
        items.clear();
        itemsinfo.clear();
        // Metadata answers still under way are dropped by asyncHttp once their ids are gone from
        // here. images_ is left filled, since its entries are needed to delete the temporary
        // files.
        sub.clear();
        page = 0;
        unlisted = 0;
        count = 0;
        next_remote_page = 1;
        snd_play(w, "sndUiBack");
        // browse() reads sort and next_remote_page, so it comes after the resets.
        browse();
    }
}

void ResourcepackManager::list_step(World& w) {
    const double total = shown_total();
    const std::size_t first = static_cast<std::size_t>(page) * kRows;
    if (mode == catalogue && first >= items.size() && static_cast<double>(items.size()) < total) {
        browse(); // the next remote page
        return;
    }
    // Paging is allowed unless a visible row is still waiting for its metadata, which clears this
    // below.
    arrows_ = true;
    const InputState& in = w.input;
    std::string pointed;
    for (std::size_t k = 0; k < static_cast<std::size_t>(kRows) && first + k < items.size(); ++k) {
        ResourcepackItem& it = items[first + k];
        it.pos = static_cast<double>(k);
        // Metadata is asked for only when a row comes into view, so a page of results does not
        // start all its requests at once.
        if (mode == catalogue && !itemsinfo.contains(it.key)) {
            loadresourcepack(it);
            arrows_ = false;
            continue;
        }
        if (it.state == -1) {
            arrows_ = false;
            continue;
        }
        double& width = appear[k];
        // The row slides open by a tenth of the width a step: at a gui width of 320 it grows by 32
        // and is full after 10 steps. The pointer test below uses the current width, so only the
        // part already open reacts.
        width = std::min(w.gui_w, width + w.gui_w / 10);
        if (it.state == -2) {
            if (it.retry == 0) print(w, "Trying to load " + it.key + " again...");
            // A failed row waits 30 steps in view before the next try. The key is erased first
            // because loadresourcepack returns early for a known key.
            if (++it.retry >= 30) {
                itemsinfo.erase(it.key);
                it.retry = 0;
                loadresourcepack(it);
            }
            continue;
        }
        const double top = 36 + 36 * static_cast<double>(k);
        const bool inside = in.mouse_x() >= 0 && in.mouse_x() <= width && in.mouse_y() >= top - 2 &&
                            in.mouse_y() <= top + 32;
        if (!inside) continue;
        pointed = it.key;
        if (hovered_ != it.key) {
            snd_play(w, "sndUiHover");
            selected = it.key;
        }
        if (in.mouse_pressed(mb::left)) {
            snd_play(w, "sndUiOpen");
            selected = it.key;
            mode = detail;
            // The early return skips the assignment at the end, so it is done here.
            hovered_ = pointed;
            return;
        }
    }
    // Leaving the rows clears the selection only if it is still the row last hovered.
    if (pointed.empty() && !hovered_.empty() && selected == hovered_) selected.clear();
    hovered_ = pointed;
    if (in.mouse_pressed(mb::left)) press_at(in.mouse_x(), in.mouse_y());
}

void ResourcepackManager::detail_step(World& w) {
    ResourcepackItem* it = selected_item();
    if (!it) return;
    ask_screenshots(*it);
    const InputState& in = w.input;
    const double vw = w.gui_w;
    // 0 is the link button, 1 the download or toggle button and -1 neither. The conditions mirror
    // those in press_at, so a download that cannot start yet gives no hover sound.
    double over = -1;
    if (near(in.mouse_x(), in.mouse_y(), vw - 32, 48, 16) && url_is_web(it->url)) over = 0;
    else if (near(in.mouse_x(), in.mouse_y(), vw - 64, 48, 16) && (!it->path.empty() || it->state == 1)) over = 1;
    if (over >= 0 && over != action_hover_) snd_play(w, "sndUiHover");
    action_hover_ = over;
    if (in.mouse_pressed(mb::left)) press_at(in.mouse_x(), in.mouse_y());
}

void ResourcepackManager::step() {
    World& w = world();
    if (loading != idle) return;
    if (!error.empty()) {
        // Each message ends the screen: one click closes it, after a successful install as well.
        if (w.input.mouse_pressed(mb::left)) {
            snd_play(w, "sndUiOpen");
            instance_destroy();
        }
        return;
    }
    if (mode == detail) detail_step(w);
    else list_step(w);
}

void ResourcepackManager::cleanup() {
    World& w = world();
    if (w.renderer)
        for (const double spr : icons) w.renderer->sprite_delete(static_cast<int>(spr));
    icons.clear();
    for (const auto& [rid, img] : images_) file_delete(img.file);
    // Without restart set the loaded packs stay as they are; with it, custom sounds and sprites
    // are discarded before load_resourcepacks runs, not after.
    if (restart != 1) return;
    discard_custom_sounds(w);
    discard_custom_sprites(w);
    snd_play(w, "sndNotice");
    if (UberCont* uc = uber(w)) load_resourcepacks(*uc);
}

// ---------------------------------------------------------------- drawing

void ResourcepackManager::draw_row(World& w, const ResourcepackItem& it, int slot) {
    Renderer& r = *w.renderer;
    const double vw = w.gui_w, top = 36 + 36.0 * slot;
    const bool pointed = hovered_ == it.key;
    r.draw_set_colour(c_black);
    r.draw_set_alpha(pointed ? 0.66 : 0.33);
    r.draw_rectangle(0, top - 2, appear[static_cast<std::size_t>(slot)], top + 32, false);
    r.draw_set_alpha(1);
    r.draw_set_halign(HAlign::Left);
    // A failed row shows its key and returns before the icon and the badges.
    if (it.state == -2) {
        r.draw_set_font(font_find("fontSmall"));
        r.draw_set_colour(static_cast<int>(log_colour::grey));
        r.draw_text(28, top + 16, it.key);
        r.draw_set_halign(HAlign::Right);
        r.draw_text(vw - 8, top + 16, loc(w, "(MALFORMED)"));
        r.draw_set_halign(HAlign::Left);
        return;
    }
    r.draw_set_colour(c_white);
    r.draw_set_font(font_find("fontBig"));
    draw_text_hvx(w, 28, top + 4, it.name);
    r.draw_set_font(font_find("fontSmall"));
    r.draw_set_colour(c_white);
    r.draw_text(28, top + 14, it.descriptionShort);
    const std::string third = mode == catalogue ? "$" + number_text(it.stars) + " " + it.owner
                                                : (it.path.empty() || it.owner.empty() ? "(local)" : it.owner);
    draw_text_shadow(w, 28, top + 24, it.owner.empty() && mode != catalogue ? "(local)" : third);
    if (mode == catalogue) {
        if (const auto v = version.find(it.key); v != version.end()) {
            r.draw_set_halign(HAlign::Right);
            // Any difference counts as an update, since the two dates are compared as text and not
            // by age.
            const bool update = v->second != it.updated;
            r.draw_set_colour(update ? make_colour_rgb(68, 198, 22) : make_colour_rgb(192, 192, 192));
            r.draw_text(vw - 8, top + 24, loc(w, update ? "UPDATE!" : "DOWNLOADED"));
            r.draw_set_halign(HAlign::Left);
        }
    }
    // A missing icon is negative, and a width of 1 or less counts as no image; both fall back to
    // the placeholder, whose frame number advances by 12 a second.
    if (it.icon >= 0 && r.sprite_get_width(static_cast<int>(it.icon)) > 1)
        r.draw_sprite_stretched(static_cast<int>(it.icon), 0, 0, top + 4, 24, 24);
    else
        r.draw_sprite_ext(static_cast<int>(sprite_named(w, "sprSaving")), std::floor(now_us() / 1e6 * 12), 12,
                          top + 16, 0.75, 0.75, 0, c_white, 1);
    if (mode == installed && it.state == 0) {
        // Drawn after the row's text and icon so that the subtraction darkens them too; the blend
        // mode has to go back to Normal before the label.
        r.draw_set_blend_mode(BlendMode::Subtract);
        r.draw_rectangle_colour(0, top - 2, vw, top + 32, c_white, c_white, 8421504, 8421504, false);
        r.draw_set_blend_mode(BlendMode::Normal);
        r.draw_set_halign(HAlign::Centre);
        r.draw_set_colour(c_white);
        r.draw_text(vw / 2, top + 6, loc(w, "DISABLED"));
        r.draw_set_halign(HAlign::Left);
    }
}

void ResourcepackManager::draw_list(World& w) {
    Renderer& r = *w.renderer;
    const double vw = w.gui_w, vh = w.gui_h, cx = vw / 2;
    r.draw_set_font(font_find("fontSmall"));
    if (mode == catalogue) {
        const char* label = sort == "stars" ? "MOST RATED" : sort == "updated" ? "NEW AND UPDATED"
                            : sort == "stars V" ? "LEAST RATED" : "LEAST UPDATED";
        r.draw_set_halign(HAlign::Centre);
        r.draw_set_colour(c_white);
        r.draw_text(cx, 14, "(" + loc(w, label) + ")");
    }
    const std::size_t first = static_cast<std::size_t>(page) * kRows;
    for (std::size_t k = 0; k < static_cast<std::size_t>(kRows) && first + k < items.size(); ++k) {
        const ResourcepackItem& it = items[first + k];
        // A row without metadata is left out and its place stays empty, since k still gives the
        // position of the others.
        if (it.state == -1 || (mode == catalogue && !itemsinfo.contains(it.key))) continue;
        draw_row(w, it, static_cast<int>(k));
    }
    const double total = shown_total();
    if (total > 0) {
        const int arrow = static_cast<int>(sprite_named(w, "sprDailyListArrow"));
        const int grey = 4210752;
        r.draw_sprite_ext(arrow, 1, cx - 48, vh - 14, 1, 1, 90, arrows_ && page > 0 ? c_white : grey, 1);
        r.draw_sprite_ext(arrow, 1, cx + 48, vh - 14, 1, 1, 270, arrows_ ? c_white : grey, 1);
        r.draw_set_halign(HAlign::Centre);
        r.draw_set_colour(c_white);
        r.draw_text(cx, vh - 12, number_text(page + 1) + "/" + number_text(std::floor((total - 1) / kRows) + 1));
    }
    if (mode == catalogue) {
        r.draw_set_halign(HAlign::Right);
        r.draw_text(vw - 20, vh - 12, loc(w, "SORT") + ":");
        std::size_t i = 0;
        while (i < 4 && sort != kSorts[i]) ++i;
        r.draw_sprite(static_cast<int>(sprite_named(w, "sprResourcepackBrowserSort")), static_cast<double>(i), vw - 4,
                      vh - 14);
    }
    r.draw_set_halign(HAlign::Left);
}

void ResourcepackManager::draw_detail(World& w) {
    Renderer& r = *w.renderer;
    const ResourcepackItem* it = selected_item();
    if (!it) return;
    const double vw = w.gui_w, vh = w.gui_h;
    r.draw_set_colour(c_black);
    r.draw_set_alpha(0.33);
    r.draw_rectangle(0, 34, vw, 66, false);
    r.draw_rectangle(0, 68, vw, vh, false);
    r.draw_set_alpha(1);
    if (it->icon >= 0 && r.sprite_get_width(static_cast<int>(it->icon)) > 1)
        r.draw_sprite_stretched(static_cast<int>(it->icon), 0, 2, 36, 24, 24);
    else r.draw_sprite(static_cast<int>(sprite_named(w, "sprSaving")), std::floor(now_us() / 1e6 * 12), 12, 52);
    r.draw_set_font(font_find("fontSmall"));
    r.draw_set_halign(HAlign::Left);
    const double sep = r.string_height("Aa");
    r.draw_set_colour(c_black);
    // Two black passes beneath the white one form the shadow; the wrap width is the same in all
    // three, so the lines break alike.
    r.draw_text_ext(4, 73, it->description, sep, vw - 4);
    r.draw_text_ext(5, 73, it->description, sep, vw - 4);
    r.draw_set_colour(c_white);
    r.draw_text_ext(4, 72, it->description, sep, vw - 4);
    r.draw_set_font(font_find("fontBig"));
    draw_text_hvx(w, 38, 42, it->name);
    r.draw_set_font(font_find("fontSmall"));
    r.draw_set_colour(c_white);
    r.draw_text(38, 52, browsing == 1 && it->path.empty() ? "$" + number_text(it->stars) + " " + it->owner
                                                          : (it->owner.empty() ? "local" : it->owner));
    const int actions = static_cast<int>(sprite_named(w, "sprResourcepackBrowserActions"));
    r.draw_sprite_ext(actions, 1, vw - 32, 48, 1, 1, 0, url_is_web(it->url) ? 16711680 : 4210752, 1);
    if (it->path.empty())
        r.draw_sprite_ext(actions, 0, vw - 64, 48, 1, 1, 0, it->state == 1 ? 65280 : 4210752, 1);
    else
        r.draw_sprite_ext(actions, it->state == 1 ? 4 : 3, vw - 64, 48, 1, 1, 0,
                          it->state == 1 ? c_white : 8421504, 1);
    const double sw = std::floor(vw * 0.3), sh = std::floor(vh * 0.3);
    for (std::size_t i = 0; i < 3; ++i) {
        const double x = static_cast<double>(i) * (vw / 3) + 8, y = vh - sh - 40;
        // The vector is empty until detail_step has asked for the screenshots, so the bounds check
        // lets a frame drawn before that show the placeholder boxes.
        const double spr = i < it->screenshots.size() ? it->screenshots[i] : -1;
        if (spr >= 0 && r.sprite_get_width(static_cast<int>(spr)) > 1 && r.sprite_get_height(static_cast<int>(spr)) > 1) {
            r.draw_sprite_stretched(static_cast<int>(spr), 0, x, y, sw, sh);
        } else {
            r.draw_set_colour(c_black);
            r.draw_set_alpha(0.33);
            r.draw_rectangle(x, y, x + sw, y + sh, false);
            r.draw_set_alpha(1);
        }
    }
}

void ResourcepackManager::drawGui() {
    World& w = world();
    if (!w.renderer) return;
    Renderer& r = *w.renderer;
    const double cx = w.gui_w / 2, cy = w.gui_h / 2;
    // The font found here is put back at the end, while the alignment is set to top left rather
    // than restored.
    const int font = r.draw_get_font();
    r.draw_set_font(font_find("fontSmall"));
    r.draw_set_valign(VAlign::Middle);
    r.draw_set_halign(HAlign::Centre);
    if (loading != idle) {
        const std::string text =
            loading == downloading
                ? loc(w, "DOWNLOADING") + "\n" + upper_ascii(selected) + "\n\n\n\n" + status
                : loc(w, "FETCHING RESOURCEPACKS");
        r.draw_set_colour(c_white);
        r.draw_text(cx, cy - (loading == downloading ? 8 : 4), text);
        // The dot swings across the text: the sine runs through a full cycle in about 3.1 seconds
        // (2 pi times 500000 microseconds) and moves it by at most half the text's width to either
        // side.
        r.draw_text(cx + std::sin(now_us() / 500000) * r.string_width(text) / 2, cy + 4, ".");
    } else if (!error.empty()) {
        const bool good = error == "INSTALLED SUCCESSFULLY!";
        r.draw_set_colour(good ? make_colour_rgb(68, 198, 22) : 4210752);
        r.draw_text(cx, cy, loc(w, error));
    } else {
        r.draw_set_valign(VAlign::Top);
        if (mode == detail) draw_detail(w);
        else draw_list(w);
    }
    r.draw_set_valign(VAlign::Top);
    r.draw_set_halign(HAlign::Left);
    r.draw_set_font(font);
}

} // namespace hvx
