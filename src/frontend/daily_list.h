#pragma once
// The run-history screen: the best run of every daily or weekly seed
// played, newest first, six to a page, under the average score.
#include "engine/instance.h"
#include "engine/value.h"

#include <string>
#include <vector>

namespace hvx {

class DailyList : public Instance {
    HVX_OBJECT(DailyList, Instance)
  public:
    void create() override;
    void step() override;
    void drawGui() override;

    static constexpr int kRowsPerPage = 6;

    Value history;                                    // as read at creation, checked
    std::string viewtype = "daily";                   // or "weekly"
    std::vector<std::string> daily_keys, weekly_keys; // seeds, newest first
    double page = 0;
    double veil = 0;  // the campfire's dimming
    double frame = 0; // of the killed-by pictures

    // The seeds of the kind shown, and its number of pages.
    const std::vector<std::string>& keys() const;
    int pages() const;

  private:
    void turn(int by);
    void row(const Value& rec, double y);
};

} // namespace hvx
