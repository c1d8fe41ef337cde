/*
 * Queues the entries on a libzip handle in the order given; the archive is written when the handle
 * is closed at the end.
 */
#pragma once
// Zip archives for tests, written with libzip: folders (names ending in
// "/"), files, and links.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace hvx::test {

struct ZipEntry {
    std::string name, content;
    bool link = false;
};

inline void make_zip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& e : entries) {
        // A name must not be empty, since its last character decides between folder and file.
        if (e.name.back() == '/') {
            ASSERT_GE(zip_dir_add(z, e.name.substr(0, e.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // The final 0 leaves the bytes owned by the entry; libzip reads them at zip_close, so the
        // entries must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
        const zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << e.name;
        // Unix modes sit in the upper 16 bits of the attributes.
        if (e.link)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace hvx::test
