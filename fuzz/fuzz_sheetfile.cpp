// Any bytes in a sheet's two files and its repeats file: the load must not crash, the repeats it
// read must be worked out in bounded time, and whatever it loaded must survive a save and a second
// load unchanged.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/state.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/series.h"
#include "schedule/sheetfiles.h"
#include "tests/fake_platform/fake.h"

namespace {

std::string folder;

void writefile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}

struct Snapshot {
    int n;
    std::string all;
};

Snapshot snapshot() {
    std::string all;
    for (int i = 0; i < nubo::indice; i++) {
        all += std::to_string(nubo::giornoinizio[i]) + "," + std::to_string(nubo::giornofine[i]) + "," +
               std::to_string(nubo::verticale[i]) + "," + std::to_string(nubo::stato[i]) + "," +
               std::to_string(nubo::link[i]) + "," + std::to_string(nubo::tag[i]) + "," + nubo::telefono[i] + "\n" +
               nubo::riga1[i] + "\n" + nubo::riga2[i] + "\n" + nubo::riga3[i] + "\n" + nubo::riga4[i] + "\n" +
               nubo::riga5[i] + "\n";
    }
    return {nubo::indice, all + nubo::testoserie(nubo::indice)};
}

bool load() {
    nubo::resetmemoria();
    return !nubo::caricadatabase(1).disaccordo;  // a pair that disagrees ends Nubo, as it must
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (folder.empty()) {
        fake::reset();
        folder = fake::root() + "/Nubo-data";
        std::filesystem::create_directories(folder);
        nubo::path = fake::root() + "\\Nubo-data";
        nubo::numerodatabase = 1;
    }
    fake::clearcalls();
    fake::errorlines().clear();
    // The first two bytes say where the data file ends and the text file begins, and where the
    // repeats file does.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string resto = size > 2 ? bytes.substr(2) : "";
    const size_t a = size > 2 ? static_cast<unsigned char>(bytes[0]) * resto.size() / 255 : 0;
    const size_t b = size > 2 ? a + static_cast<unsigned char>(bytes[1]) * (resto.size() - a) / 255 : 0;
    writefile("data11.sch", resto.substr(0, a));
    writefile("datat11.sch", resto.substr(a, b - a));
    writefile("repeat11.sch", resto.substr(b));
    if (!load()) return 0;
    for (int i = 0; i < nubo::indice; i++) {
        nubo::Occorrenza o;
        const int64_t primo = nubo::giornoinizio[i];
        nubo::occorrenzetra(i, nubo::tenuto(primo - 10), nubo::tenuto(primo + 400), 70);
        nubo::primaaperta(i, nubo::giornoattuale, o);
    }
    const Snapshot first = snapshot();
    nubo::salvadatabase();
    if (!load()) std::abort();
    const Snapshot second = snapshot();
    if (first.n != second.n || first.all != second.all) std::abort();
    return 0;
}
