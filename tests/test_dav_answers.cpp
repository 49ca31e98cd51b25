// A server's multistatus as libxml2 reads it: what cannot be read whole is unreadable (never a
// text cut short), and libxml2 says nothing on standard error, as the sync says why in its own line.
#include <gtest/gtest.h>

#include <string>

#include "sync/davxml.h"

namespace nubo {
namespace {

// An answer with one resource holding `dati`; `prima` goes before its root, `ns` into it.
std::string multistatus(const std::string& dati, const std::string& prima = "", const std::string& ns = "") {
    return "<?xml version=\"1.0\"?>" + prima + "<multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"" +
           ns + "><response><href>/u/c/a.ics</href><propstat><prop><getetag>\"e\"</getetag><C:calendar-data>" + dati +
           "</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>";
}

// `n` bytes or more of `pezzo` over and over.
std::string ripetuto(const std::string& pezzo, size_t n) {
    std::string s;
    while (s.size() < n) s += pezzo;
    return s;
}

TEST(DavAnswers, WhatCannotBeReadWholeIsUnreadableAndLibxmlSaysNothing) {
    const size_t oltre = 11u << 20;  // past libxml2's 10 MB bound on a text
    const std::string risate =
        "<!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>";
    struct Case {
        const char* name;
        std::string xml;
        bool letto;
        size_t dati;  // the calendar text's length, when read
    };
    // clang-format off
    const Case cases[] = {
        {"a calendar text of many lines", multistatus(ripetuto("SUMMARY:x\n", 1000)), true, 1000},
        {"a text with escapes", multistatus(ripetuto("a&amp;", 6000)), true, 2000},
        {"one line past the bound", multistatus(std::string(oltre, 'a')), true, oltre},
        {"calendar lines (CR LF) past the bound", multistatus(ripetuto("SUMMARY:x\r\n", oltre)), false, 0},
        {"escapes past the bound", multistatus(ripetuto("aaaaaaaaaaaaaaa&amp;", 14u << 20)), false, 0},
        {"not XML", "<<<not xml", false, 0},
        {"cut off", multistatus("x").substr(0, 120), false, 0},
        {"an entity that grows without end", multistatus("&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;", risate), false, 0},
        {"a namespace libxml2 only warns of", multistatus("x", "", " xmlns:r=\"relative\""), true, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const Multistato m = leggimultistato(c.xml);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(m.letto, c.letto);
        if (m.letto) {
            ASSERT_EQ(m.risorse.size(), 1u);
            EXPECT_EQ(m.risorse[0].dati.size(), c.dati);
        }
    }
}

}  // namespace
}  // namespace nubo
