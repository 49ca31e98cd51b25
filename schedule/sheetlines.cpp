#include "schedule/sheetlines.h"

namespace nubo {

std::vector<std::string> righedi(const std::string& bytes) {
    size_t inizio = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t fine = bytes.size();
    while (fine > inizio && (bytes[fine - 1] == '\r' || bytes[fine - 1] == '\0')) fine--;
    const bool lf = bytes.find('\n', inizio) < fine;
    const char termine = lf ? '\n' : '\r';
    std::vector<std::string> righe;
    std::string riga;
    for (size_t i = inizio; i < fine; i++) {
        const char c = bytes[i];
        if (c == termine) {
            righe.push_back(std::move(riga));
            riga.clear();
        } else if (c != '\r') {
            riga.push_back(c);
        }
    }
    if (inizio < fine && bytes[fine - 1] != termine) righe.push_back(std::move(riga));
    return righe;
}

}  // namespace nubo
