// Stands in for the picture reader in tests, failing in one chosen way:
//   fake_picturereader MODE [PROBE] EXTENSION WIDTH HEIGHT RATIO DPI
// MODE is one of the names below; "inspect" checks the limits it runs under (PROBE is a file
// it tries to write) and answers with a grey picture when all hold, or exits with the number
// of the first check that failed.
#include "pictureloader/picturereading.h"
#include "pictureloader/readerprotocol.h"

#include <QImage>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Set when the test tells the reader to answer.
volatile sig_atomic_t g_told = 0;
extern "C" void told(int) { g_told = 1; }

// Where the allocations go, so that the compiler cannot leave them out.
char* volatile g_allocated = nullptr;

namespace {

void writeAll(const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(70);
        data += n;
        size -= n;
    }
}

void write(const QByteArray& b) { writeAll(b.constData(), b.size()); }

// A grey part of a picture 300 × 200 logical pixels large, as the real reader would send it.
pictureloader::PartLoad greyPart(const pictures::Screen& screen)
{
    pictureloader::PartLoad part;
    part.size = QSizeF(300, 200);
    part.part = pictures::screenPart(part.size, screen.size);
    part.image = QImage(pictures::devicePixels(part.part.size(), screen.devicePixelRatio),
                        QImage::Format_ARGB32_Premultiplied);
    part.image.fill(QColor(128, 128, 128));
    return part;
}

void writePixels(const QImage& image, qsizetype bytes)
{
    writeAll(reinterpret_cast<const char*>(image.constBits()), qMin(bytes, image.sizeInBytes()));
}

bool limitIs(int resource, rlim_t value)
{
    rlimit r {};
    return ::getrlimit(resource, &r) == 0 && r.rlim_cur == value && r.rlim_max <= value + 1;
}

int openDescriptors()
{
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(d))
            n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n - 1;  // the directory itself
}

// The number of the first check that fails, 0 when all hold.
int inspect(const char* probe)
{
    int check = 100;
    int signal = 0;
    if (::prctl(PR_GET_PDEATHSIG, &signal) != 0 || signal != SIGKILL)
        return check;
    ++check;  // 101
    if (::prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) != 1)
        return check;
    ++check;  // 102
    if (!limitIs(RLIMIT_CPU, pictureloader::kReaderCpuSeconds) || !limitIs(RLIMIT_FSIZE, 0) || !limitIs(RLIMIT_CORE, 0)
        || !limitIs(RLIMIT_NOFILE, pictureloader::kReaderDescriptors))
        return check;
    ++check;  // 103
#if defined(__SANITIZE_ADDRESS__)
    const char* asan = ::getenv("ASAN_OPTIONS");
    if (!asan || !std::strstr(asan, "soft_rss_limit_mb=1024"))
        return check;
#else
    if (!limitIs(RLIMIT_AS, rlim_t(pictureloader::kReaderAddressSpace)))
        return check;
#endif
    ++check;  // 104: the picture file, from its start, and nothing else of the program's
    struct stat st {};
    char magic[4] = {};
    if (::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode) || ::pread(STDIN_FILENO, magic, 4, 0) != 4
        || std::memcmp(magic, "\x89PNG", 4) != 0 || ::lseek(STDIN_FILENO, 0, SEEK_CUR) != 0)
        return check;
    ++check;  // 105
    if (openDescriptors() > 3)
        return check;
    ++check;  // 106
    if (::getenv("DISPLAY") || ::getenv("WAYLAND_DISPLAY") || !::getenv("QT_QPA_PLATFORM")
        || std::strcmp(::getenv("QT_QPA_PLATFORM"), "offscreen") != 0)
        return check;
    ++check;  // 107
    char cwd[8] = {};
    if (!::getcwd(cwd, sizeof cwd) || std::strcmp(cwd, "/") != 0 || ::getpgrp() != ::getpid())
        return check;
    ++check;  // 108: a file gets no byte, and trying does not end the reader
    const int fd = ::open(probe, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const ssize_t n = ::write(fd, "x", 1);
        const int why = errno;
        ::close(fd);
        if (n != -1 || why != EFBIG)
            return check;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 64;
    const QByteArray mode = argv[1];
    int first = 2;
    const char* probe = "";
    if (mode == "inspect" && argc > 2)
        probe = argv[first++];
    QStringList request;
    for (int i = first; i < argc; ++i)
        request << QString::fromLocal8Bit(argv[i]);
    QString extension;
    pictures::Screen screen;
    if (!pictureloader::parseReaderArguments(request, &extension, &screen))
        return 64;
    const pictureloader::PartLoad grey = greyPart(screen);
    const QByteArray header = pictureloader::replyHeader(grey);
    const qsizetype pixels = grey.image.sizeInBytes();

    if (mode == "good") {
        write(header);
        writePixels(grey.image, pixels);
    } else if (mode == "slow") {  // a good answer after a second
        ::sleep(1);
        write(header);
        writePixels(grey.image, pixels);
    } else if (mode == "sleepy") {  // a good answer after six seconds of waiting, not computing
        ::sleep(6);
        write(header);
        writePixels(grey.image, pixels);
    } else if (mode == "onsignal") {  // a good answer when the test sends SIGUSR1
        ::signal(SIGUSR1, told);
        while (!g_told)
            ::pause();
        write(header);
        writePixels(grey.image, pixels);
    } else if (mode == "inspect") {
        if (const int failed = inspect(probe))
            return failed;
        write(header);
        writePixels(grey.image, pixels);
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "segv") {
        ::signal(SIGSEGV, SIG_DFL);  // past the sanitiser's handler, in a build that has one
        ::raise(SIGSEGV);
    } else if (mode == "allocate") {  // until the limit stops it
        for (;;) {
            const size_t chunk = 64u << 20;
            char* p = new char[chunk];
            std::memset(p, 1, chunk);
            g_allocated = p;
        }
    } else if (mode == "silent") {
        for (;;)
            ::pause();
    } else if (mode == "busy") {
        volatile unsigned long spins = 0;
        for (;;)
            spins = spins + 1;
    } else if (mode == "garbage") {
        QByteArray noise(1 << 20, '\0');
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        write(noise);
    } else if (mode == "promise") {  // a header for far more than was asked, then the pixels
        pictureloader::PartLoad big = grey;
        big.size = QSizeF(20000, 20000);
        big.part = QRect(0, 0, 20000, 20000);
        big.image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        QByteArray h = pictureloader::replyHeader(big);
        qToLittleEndian<quint32>(20000, h.data() + 40);
        qToLittleEndian<quint32>(20000, h.data() + 44);
        write(h);
        for (;;)
            writePixels(grey.image, pixels);
    } else if (mode == "short") {
        write(header);
        writePixels(grey.image, pixels / 2);
    } else if (mode == "long") {
        write(header);
        writePixels(grey.image, pixels);
        write(QByteArray(16, 'x'));
    } else if (mode == "flood") {  // a good answer, then no end of bytes
        write(header);
        for (;;)
            writePixels(grey.image, pixels);
    } else if (mode == "nothing") {
        return 0;
    } else if (mode == "header") {
        write(header);
    } else if (mode == "refuses") {
        return int(pictureloader::PictureError::Corrupt);
    } else if (mode == "forks") {  // a child that holds the reply open and lives on
        if (::fork() == 0) {
            for (;;)
                ::pause();
        }
        return 0;
    } else {
        return 64;
    }
    return 0;
}
