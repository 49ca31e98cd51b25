// Any bytes as a user's actions: the bytes choose what the simulated user of the soak runs does
// (tests/soak/user.h), pass by pass of the frame loop, and after every pass the soak's checks must
// hold (tests/soak/checks.h). A failed check aborts, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fake_platform/fake.h"
#include "tests/soak/checks.h"
#include "tests/soak/user.h"

namespace {

// Enough for a few items made, changed and saved; an input's bytes usually run out sooner.
constexpr int mostpasses = 4000;

[[noreturn]] void fault(int pass, const std::string& what, const soak::RandomUser& user) {
    std::fprintf(stderr, "nubo_fuzz_frames: pass %d: %s (last action: %s)\n", pass, what.c_str(),
                 user.lastaction().c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    soak::RandomUser user(data, size);
    soak::Checker checker;
    std::string closefault;
    user.onclose = [&] {
        if (closefault.empty()) closefault = checker.afterclose();
    };
    for (int p = 1; p <= mostpasses && (p == 1 || !user.exhausted()); p++) {
        std::string what;
        try {
            what = checker.afterpass(user.pass());
        } catch (const fake::Ended&) {
            what = "Nubo ended itself";
            if (!fake::errorlines().empty()) what += ": " + fake::errorlines().back();
        }
        if (what.empty()) what = closefault;
        if (!what.empty()) fault(p, what, user);
    }
    return 0;
}
