// File, folder and stream operations on a POSIX system, shared by both platform backends (the fake
// backend adds its fault injection around them). Paths may use "\" as separator; it becomes "/".
#pragma once

#include <cstddef>
#include <string>

namespace posixfiles {

std::string diskpath(const std::string& path);  // "\" turned into "/"

void prepare();  // once at start: a file-size limit makes writes fail instead of ending the process

int filetype(const std::string& path);  // 0 nothing, 1 file, 2 folder, 3 something else (FIFO, device)
bool privatefile(const std::string& path);
bool createfolder(const std::string& path);
bool createemptyfile(const std::string& path);
bool deletefile(const std::string& path);
bool renamefile(const std::string& from, const std::string& to);
bool copyfile(const std::string& from, const std::string& to);
bool syncfolder(const std::string& path);
std::string linktarget(const std::string& path);              // what a chain of symbolic links names, on disk
bool samefolder(const std::string& a, const std::string& b);  // both name one folder on disk
std::string fullpath(const std::string& path);                // from "/": a relative path taken from the current folder
// A whole regular file into `bytes`: 1 read, 0 nothing there, -1 not a regular file, -2 larger than
// `limit` bytes, -3 cannot be read.
int readfile(const std::string& path, size_t limit, std::string& bytes);
int lockfolder(const std::string& path);  // flock on "nubo.lock" in the folder, held until exit
void unlockfolder();                      // for tests that start the program more than once
// flock on `path`, made when missing, within `waitms`: -1 held by another all the while, 0 failed
int holdlock(const std::string& path, int waitms);
void releaselock(int handle);

// Streams: ids > 0 into one table; a memory stream reads from a copy of the given bytes.
int openread(const std::string& path);
int openwrite(const std::string& path);
// A new file beside `path` under a fresh random name (made exclusively, never through a link);
// its name goes to `temporary`.
int openwritebeside(const std::string& path, std::string& temporary);
int openmemory(const std::string& bytes);
bool endofstream(int id);
std::string readline(int id);
bool writeline(int id, const std::string& text);
bool closestream(int id);  // write streams: flushed and fsynced; false when any write failed

}  // namespace posixfiles
