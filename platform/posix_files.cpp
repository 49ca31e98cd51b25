// POSIX file layer: stdio streams for the 8-bit line files, rename for atomic replacement, fsync so
// that a closed file survives a crash, flock for the data folder's single-user lock. A person's
// plans are private: folders are made 0700 and new files 0600; a replaced file keeps its mode.
#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace posixfiles {

namespace {

struct Entry {
    bool used = false;
    FILE* file = nullptr;  // file stream
    bool writing = false;
    bool failed = false;  // a write went wrong
    std::string memory;   // memory stream bytes
    size_t pos = 0;
};

std::vector<Entry> table(1);  // slot 0 is "no stream"
int lockfd = -1;

int newentry() {
    for (size_t i = 1; i < table.size(); i++)
        if (!table[i].used) {
            table[i] = Entry{};
            table[i].used = true;
            return static_cast<int>(i);
        }
    table.push_back(Entry{});
    table.back().used = true;
    return static_cast<int>(table.size() - 1);
}

Entry* find(int id) {
    if (id <= 0 || id >= static_cast<int>(table.size()) || !table[id].used) return nullptr;
    return &table[id];
}

int readbyte(Entry& e) {
    if (e.file) return std::fgetc(e.file);
    if (e.pos >= e.memory.size()) return EOF;
    return static_cast<unsigned char>(e.memory[e.pos++]);
}

}  // namespace

std::string diskpath(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

void prepare() {
    // Past a file-size limit a write must fail like any other, not end the process mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
}

int filetype(const std::string& path) {
    struct stat st {};
    if (stat(diskpath(path).c_str(), &st) != 0) return 0;
    if (S_ISDIR(st.st_mode)) return 2;
    if (S_ISREG(st.st_mode)) return 1;
    return 3;
}

bool privatefile(const std::string& path) {
    struct stat st {};
    return stat(diskpath(path).c_str(), &st) == 0 && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool createfolder(const std::string& path) { return mkdir(diskpath(path).c_str(), 0700) == 0; }

bool createemptyfile(const std::string& path) {
    int fd = open(diskpath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    return close(fd) == 0;
}

bool deletefile(const std::string& path) { return unlink(diskpath(path).c_str()) == 0; }

bool renamefile(const std::string& from, const std::string& to) {
    const std::string a = diskpath(from), b = diskpath(to);
    struct stat old {};
    if (stat(b.c_str(), &old) == 0 && S_ISREG(old.st_mode)) chmod(a.c_str(), old.st_mode & 07777);
    return std::rename(a.c_str(), b.c_str()) == 0;
}

std::string linktarget(const std::string& path) {
    std::string p = diskpath(path);
    for (int hops = 0; hops < 40; hops++) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        ssize_t n = readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return p;
        std::string to(buf, static_cast<size_t>(n));
        if (to[0] != '/') {
            size_t slash = p.rfind('/');
            to = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + to;
        }
        p = to;
    }
    return p;
}

std::string fullpath(const std::string& path) {
    std::string p = diskpath(path);
    if (p.empty() || p[0] == '/') return p;
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return p;
    return std::string(here) + "/" + p;
}

int readfile(const std::string& path, size_t limit, std::string& bytes) {
    bytes.clear();
    // Non-blocking, so a FIFO in a file's place cannot hold the program; only regular files are read.
    int fd = open(diskpath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : -3;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        close(fd);
        return -2;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return -3;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        if (bytes.size() > limit) {  // grew while being read
            close(fd);
            return -2;
        }
    }
    close(fd);
    return 1;
}

namespace {

// A regular file opened for reading, or nothing: a device or FIFO would never end or never answer.
FILE* openregular(const std::string& path) {
    int fd = open(diskpath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

// A new file for writing, private to its owner; an existing one is emptied and keeps its mode.
FILE* createprivate(const std::string& path) {
    int fd = open(diskpath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

}  // namespace

bool copyfile(const std::string& from, const std::string& to) {
    FILE* in = openregular(from);
    if (!in) return false;
    FILE* out = createprivate(to);
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buf[65536];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    if (std::fflush(out) != 0 || fsync(fileno(out)) != 0) ok = false;
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

bool samefolder(const std::string& a, const std::string& b) {
    struct stat x {
    }, y{};
    return stat(diskpath(a).c_str(), &x) == 0 && stat(diskpath(b).c_str(), &y) == 0 && S_ISDIR(x.st_mode) &&
           S_ISDIR(y.st_mode) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool syncfolder(const std::string& path) {
    int fd = open(diskpath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

int lockfolder(const std::string& path) {
    if (lockfd >= 0) return 1;
    int fd = open(diskpath(path + "\\nubo.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    // flock is released by the kernel when the holder ends, so a stale lock never blocks.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? 0 : -1;
    }
    lockfd = fd;
    return 1;
}

int holdlock(const std::string& path, int waitms) {
    const int fd = open(diskpath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    // flock cannot wait for a time of its own: it is tried again every 20 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitms);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd + 1;
        if (errno == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else if (errno != EINTR) {
            const bool held = errno == EWOULDBLOCK;
            close(fd);
            return held ? -1 : 0;
        }
    }
}

void releaselock(int handle) {
    if (handle > 0) close(handle - 1);
}

void unlockfolder() {
    if (lockfd >= 0) close(lockfd);
    lockfd = -1;
}

int openread(const std::string& path) {
    FILE* f = openregular(path);
    if (!f) return 0;
    int id = newentry();
    table[id].file = f;
    return id;
}

int openwrite(const std::string& path) {
    FILE* f = createprivate(path);
    if (!f) return 0;
    int id = newentry();
    table[id].file = f;
    table[id].writing = true;
    return id;
}

int openwritebeside(const std::string& path, std::string& temporary) {
    std::string nome = diskpath(path) + ".XXXXXX";
    int fd = mkostemp(nome.data(), O_CLOEXEC);
    if (fd < 0) return 0;
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(nome.c_str());
        return 0;
    }
    temporary = nome;
    int id = newentry();
    table[id].file = f;
    table[id].writing = true;
    return id;
}

int openmemory(const std::string& bytes) {
    int id = newentry();
    table[id].memory = bytes;
    return id;
}

bool endofstream(int id) {
    Entry* e = find(id);
    if (!e || e->writing) return true;
    if (!e->file) return e->pos >= e->memory.size();
    int c = std::fgetc(e->file);
    if (c == EOF) return true;
    std::ungetc(c, e->file);
    return false;
}

std::string readline(int id) {
    std::string line;
    Entry* e = find(id);
    if (!e || e->writing) return line;
    for (;;) {
        int c = readbyte(*e);
        if (c == EOF || c == '\n' || c == 0) break;
        if (c != '\r') line.push_back(static_cast<char>(c));
    }
    return line;
}

bool writeline(int id, const std::string& text) {
    Entry* e = find(id);
    if (!e || !e->writing) return false;
    if (std::fwrite(text.data(), 1, text.size(), e->file) != text.size() || std::fwrite("\r\n", 1, 2, e->file) != 2)
        e->failed = true;
    return !e->failed;
}

bool closestream(int id) {
    Entry* e = find(id);
    if (!e) return false;
    bool ok = !e->failed;
    if (e->file) {
        // A device or a pipe has nothing to sync (EINVAL): what was flushed to it is all there is.
        if (e->writing && (std::fflush(e->file) != 0 || (fsync(fileno(e->file)) != 0 && errno != EINVAL))) ok = false;
        if (std::fclose(e->file) != 0) ok = false;
    }
    *e = Entry{};
    return ok;
}

}  // namespace posixfiles
