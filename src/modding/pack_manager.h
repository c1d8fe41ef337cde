#pragma once
// The resource-pack screen: the installed packs, the catalogue of packs on
// the code host and one pack's details, from which the player opens its web
// page, downloads and installs it, or switches an installed pack on or off.
#include "engine/instance.h"
#include "engine/value.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace hvx {

// `ResourcepackItem`: one listed pack.
struct ResourcepackItem {
    std::string name, description, key, url;
    double stars = -1;
    double state = 1; // installed: 1 active, 0 off; remote: -1 loading, 1 loaded, -2 malformed
    double icon = -1; // sprite number; -1 until loaded
    double pos = -1;
    std::string descriptionShort, owner, updated;
    std::vector<double> screenshots; // sprite numbers (-1 missing), empty until asked for
    std::string path;                // installed: ends with "/"; remote: ""
    double retry = 0;                // steps shown while malformed
};

namespace pack_screen {
inline constexpr double installed = 0, catalogue = 1, detail = 4;
inline constexpr double idle = 0, fetching = 1, downloading = 3;
inline constexpr int kRows = 5, kPerRemotePage = 30;
} // namespace pack_screen

class ResourcepackManager : public Instance {
    HVX_OBJECT(ResourcepackManager, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void drawGui() override;
    void cleanup() override;
    void asyncHttp(const HttpEvent& e) override;

    void list();
    void browse();
    void loadresourcepack(ResourcepackItem& item);
    void import() {}
    // The item of `selected`, or nullptr.
    ResourcepackItem* selected_item();
    // The displayed total and the last page of the list.
    double shown_total() const { return count - unlisted; }
    // The page arrows, the sort button and the detail actions, as a press
    // at an overlay position acts on them.
    void press_at(double px, double py);
    // The back button's step for this screen: the detail view returns to
    // its list, anything else closes the screen.
    void back();

    std::vector<ResourcepackItem> items;
    std::map<std::string, std::size_t> itemsinfo; // key -> index of items
    double count = 0, unlisted = 0, page = 0;
    std::string sort = "stars";
    double browsing = 0, mode = pack_screen::installed, loading = pack_screen::idle;
    std::string error, selected, status;
    double req = -1, download = -1, restart = 0;
    std::map<std::string, std::string> version; // repository -> recorded update time
    std::map<double, std::string> sub;          // metadata request -> key
    std::vector<double> icons;
    std::array<double, pack_screen::kRows> appear{};
    // The remote page the next catalogue request asks for: every page once.
    double next_remote_page = 1;
    std::string download_file;

private:
    struct Image {
        std::string key, file;
        int slot; // -1 the icon, else a screenshot
    };
    std::map<double, Image> images_; // image request -> where it goes
    std::string hovered_;
    bool arrows_ = true;
    double action_hover_ = -1;
    void catalogue_answer(const HttpEvent& e);
    void meta_answer(const HttpEvent& e, const std::string& key);
    void image_answer(const HttpEvent& e, const Image& img);
    void download_answer(const HttpEvent& e);
    void start_download(const ResourcepackItem& item);
    void ask_screenshots(ResourcepackItem& item);
    void list_step(World& w);
    void detail_step(World& w);
    void draw_list(World& w);
    void draw_detail(World& w);
    void draw_row(World& w, const ResourcepackItem& item, int slot);
    double request_image(const std::string& url, const std::string& key, int slot);
    void back_button(bool present);
};

// One page of the catalogue's answer, read from memory whatever its layout.
struct CataloguePage {
    bool ok = false;           // it held "items"
    bool rate_limited = false; // its "message" named the rate limit
    std::string why;           // the parser's message when not ok
    double total = 0;          // "total_count"
    double hidden = 0;         // results skipped: hidden, or no repository name to ask
    std::vector<ResourcepackItem> items;
};
inline constexpr std::size_t kMaxCatalogueResults = 100;
CataloguePage read_catalogue(std::string_view body, bool success, const Value& unlisted);
// A remote item's "meta.json" answer: name cut to 32 characters, the short
// description to 64 with its line breaks as blanks, "@q" removed; false,
// with the reason, when it does not parse to an object.
bool apply_remote_meta(ResourcepackItem& item, std::string_view body, std::string& why);

// Opens the screen as the settings page's INSTALLED or BROWSE button does.
ResourcepackManager* open_resourcepack_screen(World& world, bool browse);

// The catalogue's request address for a remote page and sort; empty when
// the search service is not set.
std::string pack_search_url(World& world, double remote_page, const std::string& sort);

} // namespace hvx
