// Clock, chance and date of platform/platform.h.
#include "platform/sdl/clock.h"

#include <SDL.h>

#include <cstdio>
#include <random>

#include "platform/platform.h"
#include "platform/sdl/clock_watch.h"
#include "platform/sdl/sound.h"

namespace sdlbackend {

std::string formatdate(const std::tm& date) {
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = date.tm_mon >= 0 && date.tm_mon < 12 ? date.tm_mon : 0;
    char text[40];
    std::snprintf(text, sizeof text, "%02d %s %04d", date.tm_mday, months[month], date.tm_year + 1900);
    return text;
}

namespace {

Uint32 clockchanged = 0;  // the event type, once registered
// The next midnight worked out last, and the moment it was worked out from: mktime reads the zone
// file again each time, and the loop asks every pass. A new zone forgets it.
int64_t midnightfrom = 0, midnightat = 0;

void pushclockevent() {
    SDL_Event e{};
    e.type = clockchanged;
    SDL_PushEvent(&e);
}

}  // namespace

void startclockevents() {
    if (clockchanged != 0) return;
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return;
    clockchanged = type;
    startclockwatch("/etc/localtime", pushclockevent);
}

bool takeclockevent(std::uint32_t type) {
    if (clockchanged == 0 || type != clockchanged) return false;
    tzset();
    midnightfrom = midnightat = 0;
    return true;
}

}  // namespace sdlbackend

namespace plat {

int64_t millisecs() { return static_cast<int64_t>(SDL_GetTicks64()); }

void sleepms(int ms) {
    // An open audio device wakes the process for every buffer, even in silence.
    sdlbackend::restaudio();
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

int randomint(int lo, int hi) {
    static std::mt19937 generator{std::random_device{}() ^ static_cast<unsigned>(SDL_GetPerformanceCounter())};
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(generator);
}

std::string datetext() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return sdlbackend::formatdate(local);
}

int64_t epochseconds() { return static_cast<int64_t>(std::time(nullptr)); }

void localdate(int64_t seconds, int& year, int& month, int& day) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        year = 1970, month = 1, day = 1;
        return;
    }
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
}

int64_t nextmidnight(int64_t seconds) {
    if (seconds >= sdlbackend::midnightfrom && seconds < sdlbackend::midnightat) return sdlbackend::midnightat;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return seconds + 86400;
    local.tm_mday += 1;
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t dopo = std::mktime(&local);
    // A zone whose day starts at no midnight (a change at 0:00) still turns within a day.
    sdlbackend::midnightfrom = seconds;
    sdlbackend::midnightat = dopo > t ? static_cast<int64_t>(dopo) : seconds + 86400;
    return sdlbackend::midnightat;
}

int64_t localmoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

void localclock(int64_t seconds, int& hour, int& minute) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        hour = minute = 0;
        return;
    }
    hour = local.tm_hour;
    minute = local.tm_min;
}

}  // namespace plat
