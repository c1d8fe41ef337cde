#pragma once
// The end credits after a won run: their own song over the spiral, one
// page at a time, then the still title logo; hidden, they let the game-over
// screen follow.
#include "engine/instance.h"

#include <string>
#include <vector>

namespace hvx {

class Credits : public Instance {
    HVX_OBJECT(Credits, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void globalLeftReleased() override;
    void drawGui() override;

    // Runs the page advance: the next page, or past the last the hide.
    void advance();

    double show = 0; // the page shown
    double song = -1;

    static constexpr int kPages = 19;
    static constexpr double kFirstPage = 60, kPage = 180, kBlankPage = 30;

private:
    std::vector<std::string> pages_;
    void picture(double sprite, double frame);
};

// The pages of the shipped credits text: each "%%" line starts one. A file
// that cannot be read gives blank pages, and says so in the log.
std::vector<std::string> credits_pages(const std::string& text);

} // namespace hvx
