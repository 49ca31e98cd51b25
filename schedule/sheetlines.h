// The lines of a sheet file's bytes. Files written by Nubo end every line with CR LF; files edited
// by hand or by other programs may use LF or CR alone, start with a UTF-8 byte-order mark or carry
// padding after the last line. None of that may change an item.
#pragma once

#include <string>
#include <vector>

namespace nubo {

// Splits `bytes` into lines: a leading byte-order mark is skipped, CR and NUL bytes after the last
// line are ignored; in a file with any LF, lines end at LF and every CR is dropped, otherwise they
// end at CR. Any other byte, NUL included, stays in its line. A final line without an end counts.
std::vector<std::string> righedi(const std::string& bytes);

}  // namespace nubo
