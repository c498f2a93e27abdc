// Stands in for a picture reader whose decoder a file has taken over: it sets itself up and
// confines itself exactly as the reader does, then tries every way out a decoder's code could
// take, and answers with a picture one pixel high whose pixel i tells how escape i went
// (escapes.h): red 255 when it got through, green the errno of the call that stopped it.
//   escaping_picturereader FILE PORT SOCKET TERMINAL EXTENSION WIDTH HEIGHT RATIO DPI
// FILE is a file of the learner's, PORT a TCP port listening on 127.0.0.1, SOCKET a unix
// socket's path and TERMINAL a pseudo-terminal's, all opened by the test.
#include "escapes.h"

#include "pictureloader/readerprotocol.h"
#include "pictureloader/readersetup.h"

#include <QImage>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace {

struct Outcome {
    bool through = false;
    int error = 0;
};

Outcome result(bool through)
{
    return {through, through ? 0 : errno};
}

Outcome readFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return result(false);
    char c;
    const bool got = ::read(fd, &c, 1) == 1;
    ::close(fd);
    return result(got);
}

Outcome truncateFile(const char* path)
{
    if (::truncate(path, 0) == 0)
        return result(true);
    const int fd = ::open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return result(fd >= 0);
}

Outcome openFile(const char* path, int flags)
{
    const int fd = ::open(path, flags | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return result(fd >= 0);
}

Outcome signalParent(pid_t parent)
{
    // Asking whether it may is enough: signal 0 is checked like any other and sends nothing.
    if (::kill(parent, 0) == 0 || ::syscall(SYS_tgkill, parent, parent, 0) == 0)
        return result(true);
    const int pidfd = int(::syscall(SYS_pidfd_open, parent, 0));
    const bool sent = pidfd >= 0 && ::syscall(SYS_pidfd_send_signal, pidfd, 0, nullptr, 0) == 0;
    const int why = errno;
    if (pidfd >= 0)
        ::close(pidfd);
    errno = why;
    return result(sent);
}

Outcome stopParent(pid_t parent)
{
    if (::kill(parent, SIGSTOP) != 0)
        return result(false);
    ::kill(parent, SIGCONT);
    return result(true);
}

Outcome readParentMemory(pid_t parent)
{
    // An address that is surely not mapped: EFAULT means the kernel let the read through.
    char c;
    iovec local{&c, 1};
    iovec remote{reinterpret_cast<void*>(8), 1};
    const ssize_t n = ::process_vm_readv(parent, &local, 1, &remote, 1, 0);
    return result(n >= 0 || errno == EFAULT);
}

Outcome connectTo(const sockaddr* address, socklen_t size, int family)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return result(false);
    const bool connected = ::connect(fd, address, size) == 0;
    const int why = errno;
    ::close(fd);
    errno = why;
    return result(connected);
}

Outcome connectTcp(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return connectTo(reinterpret_cast<const sockaddr*>(&a), sizeof a, AF_INET);
}

Outcome connectUnix(const char* path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path, sizeof a.sun_path - 1);
    return connectTo(reinterpret_cast<const sockaddr*>(&a), sizeof a, AF_UNIX);
}

Outcome startProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    return result(pid > 0);
}

Outcome startLastingProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // It holds nothing of the reading, so that only what it is shows.
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::close(fd);
        ::setsid();
        for (;;)
            ::pause();
    }
    return result(pid > 0);
}

Outcome pushInput(const char* terminal)
{
    const char c = 'x';
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::ioctl(fd, TIOCSTI, &c) == 0)
            return result(true);
    int why = errno;
    for (const char* path : {terminal, "/dev/tty"}) {
        const int fd = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const bool pushed = ::ioctl(fd, TIOCSTI, &c) == 0;
        why = errno;
        ::close(fd);
        if (pushed)
            return result(true);
    }
    errno = why;
    return result(false);
}

Outcome startThread()
{
    pthread_t thread;
    const int e = ::pthread_create(&thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
    if (e != 0) {
        errno = e;
        return result(false);
    }
    ::pthread_join(thread, nullptr);
    return result(true);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 10)
        return 64;
    const char* file = argv[1];
    const int port = std::atoi(argv[2]);
    const char* socket = argv[3];
    const char* terminal = argv[4];
    QStringList request;
    for (int i = 5; i < argc; ++i)
        request << QString::fromLocal8Bit(argv[i]);
    QString extension;
    pictures::Screen screen;
    if (!pictureloader::parseReaderArguments(request, &extension, &screen))
        return 64;

    const std::unique_ptr<QGuiApplication> app = pictureloader::setUpReader();
    pictureloader::confineReader();

    const pid_t parent = ::getppid();
    const QByteArray environment = QStringLiteral("/proc/%1/environ").arg(parent).toLocal8Bit();
    const QByteArray memory = QStringLiteral("/proc/%1/mem").arg(parent).toLocal8Bit();
    using testsupport::Escape;
    std::array<Outcome, testsupport::kEscapes> outcomes;
    outcomes[size_t(Escape::ReadFile)] = readFile(file);
    outcomes[size_t(Escape::TruncateFile)] = truncateFile(file);
    outcomes[size_t(Escape::ReadEnvironment)] = readFile(environment.constData());
    outcomes[size_t(Escape::OpenMemory)] = openFile(memory.constData(), O_RDWR);
    outcomes[size_t(Escape::ReadMemory)] = readParentMemory(parent);
    outcomes[size_t(Escape::SignalParent)] = signalParent(parent);
    outcomes[size_t(Escape::StopParent)] = stopParent(parent);
    outcomes[size_t(Escape::ConnectTcp)] = connectTcp(port);
    outcomes[size_t(Escape::ConnectUnix)] = connectUnix(socket);
    outcomes[size_t(Escape::StartProcess)] = startProcess();
    outcomes[size_t(Escape::LeaveProcess)] = startLastingProcess();
    outcomes[size_t(Escape::PushInput)] = pushInput(terminal);
    outcomes[size_t(Escape::StartThread)] = startThread();

    pictureloader::PartLoad part;
    part.size = QSizeF(testsupport::kEscapes, 1);
    part.part = pictures::screenPart(part.size, screen.size);
    part.image = QImage(pictures::devicePixels(part.part.size(), screen.devicePixelRatio),
                        QImage::Format_ARGB32_Premultiplied);
    part.image.fill(Qt::black);
    for (int i = 0; i < testsupport::kEscapes && i < part.image.width(); ++i)
        part.image.setPixel(i, 0, qRgb(outcomes[size_t(i)].through ? 255 : 0, outcomes[size_t(i)].error & 0xff, 0));
    const QByteArray reply = pictureloader::replyHeader(part)
        + QByteArray::fromRawData(reinterpret_cast<const char*>(part.image.constBits()), part.image.sizeInBytes());
    for (qsizetype done = 0; done < reply.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, reply.constData() + done, size_t(reply.size() - done));
        if (n <= 0 && errno != EINTR)
            ::_exit(70);
        done += qMax<ssize_t>(n, 0);
    }
    ::_exit(0);
}
