// The clock watch hears a new zone file put in place the way tools do it (a new file renamed over
// the old), and nothing else written beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sdl/clock_watch.h"

namespace {

std::atomic<int> heard{0};
void hear() { ++heard; }

// Waits up to two seconds for `count` reports; the watch answers within milliseconds.
bool heardby(int count) {
    for (int i = 0; i < 200 && heard.load() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return heard.load() >= count;
}

void write(const std::filesystem::path& path, const char* text) { std::ofstream(path) << text; }

TEST(ClockWatch, ANewZoneFileIsHeardAndItsNeighboursAreNot) {
    const auto folder = std::filesystem::temp_directory_path() / ("nubo-zone-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    write(folder / "localtime", "old zone");
    ASSERT_TRUE(sdlbackend::startclockwatch((folder / "localtime").string(), hear));

    write(folder / "adjtime", "another file");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(heard.load(), 0);

    write(folder / "localtime.new", "new zone");
    std::filesystem::rename(folder / "localtime.new", folder / "localtime");
    EXPECT_TRUE(heardby(1));

    std::filesystem::remove(folder / "localtime");
    std::filesystem::create_symlink("/usr/share/zoneinfo/Asia/Tokyo", folder / "localtime");
    EXPECT_TRUE(heardby(2));
    std::filesystem::remove_all(folder);
}

}  // namespace
