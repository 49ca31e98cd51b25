// Files, folders, the data folder's lock and 8-bit line streams: the shared POSIX layer.
#include "platform/platform.h"
#include "platform/posix_files.h"

namespace plat {

// Each function here forwards its arguments unchanged to the matching posixfiles call and returns
// its result as is, so return codes and edge cases are defined by that layer; behaviour changes
// belong there.
int filetype(const std::string& path) { return posixfiles::filetype(path); }
bool privatefile(const std::string& path) { return posixfiles::privatefile(path); }
bool createfolder(const std::string& path) { return posixfiles::createfolder(path); }
bool createemptyfile(const std::string& path) { return posixfiles::createemptyfile(path); }
bool deletefile(const std::string& path) { return posixfiles::deletefile(path); }
bool renamefile(const std::string& from, const std::string& to) { return posixfiles::renamefile(from, to); }
bool copyfile(const std::string& from, const std::string& to) { return posixfiles::copyfile(from, to); }
bool syncfolder(const std::string& path) { return posixfiles::syncfolder(path); }
std::string linktarget(const std::string& path) { return posixfiles::linktarget(path); }
bool samefolder(const std::string& a, const std::string& b) { return posixfiles::samefolder(a, b); }
std::string fullpath(const std::string& path) { return posixfiles::fullpath(path); }
int readfile(const std::string& path, size_t limit, std::string& bytes) {
    return posixfiles::readfile(path, limit, bytes);
}
// Lock handles are plain ints from posixfiles; releaselock passes its argument straight back
// without checking it.
int lockfolder(const std::string& path) { return posixfiles::lockfolder(path); }
int holdlock(const std::string& path, int waitms) { return posixfiles::holdlock(path, waitms); }
void releaselock(int handle) { posixfiles::releaselock(handle); }
// A Stream only wraps the posixfiles stream id; the stream functions below unwrap stream.id again,
// so a Stream means something only to this layer.
Stream openread(const std::string& path) { return Stream{posixfiles::openread(path)}; }
Stream openwrite(const std::string& path) { return Stream{posixfiles::openwrite(path)}; }
// `temporary` is filled in by posixfiles through the forwarded reference.
Stream openwritebeside(const std::string& path, std::string& temporary) {
    return Stream{posixfiles::openwritebeside(path, temporary)};
}
bool endofstream(Stream stream) { return posixfiles::endofstream(stream.id); }
std::string readline(Stream stream) { return posixfiles::readline(stream.id); }
bool writeline(Stream stream, const std::string& text) { return posixfiles::writeline(stream.id, text); }
bool closestream(Stream stream) { return posixfiles::closestream(stream.id); }

}  // namespace plat
