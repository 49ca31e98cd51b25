// What must hold after every pass of a long run, whatever the user did: the item table, its series
// and the tables built from them within their bounds, the board's entries those the table gives
// (an occurrence's box only for an item that repeats), the sheet files and the repeats file beside
// them holding the table and its series after every save, the table holding the files after every
// load, no sheet's files changed but the one saved, and no failure reported but a full sheet. Each
// check returns an empty string, or what is wrong.
#pragma once

#include <string>
#include <vector>

#include "schedule/series.h"
#include "tests/soak/user.h"

namespace soak {

// One item as a sheet's two files hold it.
struct Row {
    long long inizio = 0, fine = 0, vert = 0, stato = 0, link = 0, tag = 0;
    std::string tel, r[5];
};

class Checker {
public:
    // After the pass the user just made.
    std::string afterpass(const Happened& h);
    // After a shut-down, before the next start: the current sheet's files hold the table.
    std::string afterclose();

    long long saves = 0;  // saves seen so far

private:
    struct Sheet {
        std::string bytes;                // the three files as last seen, to notice a save
        std::vector<Row> rows;            // what the pair holds
        std::vector<nubo::Serie> series;  // what the repeats file holds, by item
    };

    std::string learnall();
    std::string table() const;
    std::string series() const;
    std::string errors() const;
    // `left`: a sheet key left this sheet, which saves it first when it held a change.
    std::string newsaves(bool& saved, bool dragging, int left = 0);
    // `dragging`: the days and rows of items may differ, as a held button drags a box after the save.
    std::string matches(int n, const char* when, bool dragging = false) const;

    Sheet sheets_[4];  // by sheet number, 1..3
    int changes_ = 0;  // the fake's count of file changes when the files were last read
};

// Reads both files of sheet n and its repeats file from the data folder: false with `why` when a
// line is malformed. No repeats file is no series.
bool readsheet(int n, std::string& bytes, std::vector<Row>& rows, std::vector<nubo::Serie>& series, std::string& why);

}  // namespace soak
