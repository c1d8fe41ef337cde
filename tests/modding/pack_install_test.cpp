// Installing pack archives: what lands in "resourcepacks/", and that a
// refused or failed archive writes nothing outside it and loses no pack.
#include "modding/pack_install.h"
#include "modding/pack_world.h"
#include "support/make_zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace hvx::test {
namespace {

namespace fs = std::filesystem;

// Every file under dir with its content.
std::map<std::string, std::string> files_under(const std::string& dir) {
    // Paths are relative to dir, so two snapshots can be compared directly. Folders are recorded
    // as "<dir>", which lets a comparison notice an empty one, and a missing dir gives an empty
    // map.
    std::map<std::string, std::string> out;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? read_file(e.path().string()) : "<dir>";
    return out;
}

// Returns the archive's bytes, to be used as the content of an entry in an outer archive. The file
// is always at/inner.zip, so a later call with the same folder writes over it; the bytes already
// returned are not affected.
std::string inner_zip(const fs::path& at, const std::vector<ZipEntry>& entries) {
    const std::string p = (at / "inner.zip").string();
    make_zip(p, entries);
    return read_file(p);
}

// A game that already has a "down-master" pack, put in place before boot. Its disable.d and
// sprOld.png are in none of the test archives, so they reveal whether an install replaced the
// folder, merged into it or left it alone.
struct Installer : PackWorld {
    Installer() {
        put("down-master", "meta.json", R"({"name": "old"})");
        put("down-master", "disable.d", "");
        put("down-master", "usersprites/sprOld.png", "old art");
        boot();
    }
    std::string archive = dir.file("in.zip");
    // Writes the entries over the previous in.zip and installs that. A null origin means the
    // caller gives no record of where the pack came from.
    double install(const std::vector<ZipEntry>& entries, const PackOrigin* origin = nullptr) {
        make_zip(archive, entries);
        return install_pack(w(), archive, origin);
    }
    std::map<std::string, std::string> installed() { return files_under(pack("down-master")); }
};

TEST(PackInstall, ReplacesTheWholeFolderAndWritesWhereItCameFrom) {
    Installer t;
    // The inner archive is built outside the game's data folder, so its own file cannot be
    // mistaken for something the install left behind.
    TempDir tmp;
    const PackOrigin origin{"o/down", "https://code.example/o/down", "o", "2026-01-02"};
    ASSERT_EQ(t.install({{"down-master/", ""},
                         {"down-master/meta.json", R"({"name": "new"})"},
                         {"down-master/usersprites/sprBanditIdle.png", "art"},
                         {"down-master/usersounds.zip", inner_zip(tmp.path(), {{"usersounds/sndUiClick.ogg", "ogg"}})},
                         {"down-master/docs/readme.txt", "not carried"}},
                        &origin),
              install_result::installed);
    const auto files = t.installed();
    EXPECT_EQ(files.at("meta.json"), R"({"name": "new"})");
    EXPECT_EQ(files.at("usersprites/sprBanditIdle.png"), "art");
    // The inner archive is unpacked at the top of the pack, so its entry
    // "usersounds/sndUiClick.ogg" keeps that path, and the archive itself is not kept.
    EXPECT_EQ(files.at("usersounds/sndUiClick.ogg"), "ogg");
    EXPECT_FALSE(files.contains("disable.d"));
    EXPECT_FALSE(files.contains("usersprites/sprOld.png"));
    EXPECT_FALSE(files.contains("usersounds.zip"));
    EXPECT_FALSE(files.contains("docs"));
    // The origin's repo field is read back from githubdata.json, which the archive did not
    // contain.
    EXPECT_EQ(value_parse(files.at("githubdata.json")).value()["repo"], "o/down");
    EXPECT_FALSE(fs::exists(t.dir.file("_install")));
}

TEST(PackInstall, RefusedArchivesKeepTheOldPack) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        double result;
    };
    TempDir tmp;
    // One such file fits the limit of 500000 set below, while two make 600000. In the "bomb" case
    // both are in the outer archive; in the budget case one is outside and one inside.
    const std::string big(300000, 'x');
    const Case cases[] = {
        {"no folder", {{"meta.json", "{}"}}, install_result::no_folder},
        {"escaping entry", {{"down-master/", ""}, {"down-master/../../evil.txt", "x"}}, install_result::cannot_extract},
        {"link", {{"down-master/", ""}, {"down-master/link", "/etc/passwd", true}}, install_result::cannot_extract},
        {"bomb", {{"down-master/", ""}, {"down-master/a.bin", big}, {"down-master/b.bin", big}},
         install_result::cannot_extract},
        {"bad inner zip", {{"down-master/", ""}, {"down-master/meta.json", "{}"}, {"down-master/usersprites.zip", "no"}},
         install_result::inner_broken},
        // The inner archives spend the outer one's budget.
        {"inner past the budget",
         {{"down-master/", ""},
          {"down-master/a.bin", big},
          {"down-master/usersounds.zip", inner_zip(tmp.path(), {{"x.ogg", big}})}},
         install_result::inner_broken},
        {"bad meta", {{"down-master/", ""}, {"down-master/meta.json", "{"}}, install_result::bad_meta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installer t;
        // Set on this case's own world, before the install reads it.
        pack_install_setup(t.w()).limits.max_total = 500000;
        // Taken after boot, so the comparison covers the old pack as the game left it, disable.d
        // included.
        const auto before = t.installed();
        EXPECT_EQ(t.install(c.entries), c.result);
        EXPECT_EQ(t.installed(), before);
        // In "down-master/../../evil.txt" the first ".." returns to the folder being unpacked into
        // and the second leaves it. Where the file would land depends on how deep that folder is,
        // so both the data folder and its parent are looked at.
        EXPECT_FALSE(fs::exists(t.dir.path().parent_path() / "evil.txt"));
        EXPECT_FALSE(fs::exists(t.dir.file("evil.txt")));
    }
}

TEST(PackInstall, AFailedSwapKeepsTheOldPack) {
    Installer t;
    // The archive itself is good; only the exchange of the new folder for the old one is made to
    // fail. The result is the same no_folder code as for an archive without a folder, and the
    // staging folder must still be removed.
    pack_install_setup(t.w()).fail_swap = true;
    const auto before = t.installed();
    EXPECT_EQ(t.install({{"down-master/", ""}, {"down-master/meta.json", "{}"}}), install_result::no_folder);
    EXPECT_EQ(t.installed(), before);
    EXPECT_FALSE(fs::exists(t.dir.file("_install")));
}

} // namespace
} // namespace hvx::test
