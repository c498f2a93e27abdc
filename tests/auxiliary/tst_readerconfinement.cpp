// The picture reader confined, as the program starts it: a decoder taken over by a file gets
// nowhere (a stand-in that runs the reader's own set-up and confinement tries every way out),
// the running reader shows its filter, session, environment and limits in /proc, its signal
// dispositions and mask start clean, and a drawing's text still draws once no font file can be
// opened.
#include "escapes.h"
#include "hostilepictures.h"
#include "readertesting.h"

#include "metafile/writer.h"
#include "pictureloader/picturereading.h"
#include "pictureloader/readerprocess.h"

#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <optional>

using pictureloader::PictureError;
using pictureloader::PictureLoad;
using pictureloader::PictureReading;
using testsupport::Escape;
using namespace testsupport;

Q_DECLARE_METATYPE(testsupport::Escape)

namespace {

const pictures::Screen kScreen{{64, 48}, 1.0, 96.0};

// One reading through the program's side, to its end.
struct Reading {
    PictureLoad load;
    QString diagnosis;
    bool ended = false;
};

Reading read(const QString& path, const pictures::Screen& screen = kScreen,
             const std::function<void()>& whileRunning = {})
{
    Reading r;
    PictureReading reading;
    QObject::connect(&reading, &PictureReading::finished, [&](const PictureLoad& load) {
        r.load = load;
        r.ended = true;
    });
    reading.start(path, screen);
    if (whileRunning)
        whileRunning();
    r.ended = QTest::qWaitFor([&] { return r.ended; }, 20000) && r.ended;
    r.diagnosis = reading.diagnosis();
    return r;
}

QImage pixels(const pictures::Picture& picture)
{
    const QSizeF size = picture->logicalSize(96);
    return pictures::renderPart(*picture, size, QRectF(QPointF(), size), 1.0, Qt::white)
        .convertToFormat(QImage::Format_RGB32);
}

QByteArray procFile(qint64 pid, const char* name)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A line of /proc/PID/status or /proc/PID/limits, from its value on.
QByteArray field(const QByteArray& text, const QByteArray& name)
{
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed();
    return {};
}

// A listening socket; the test closes nothing it opened, the process's end does.
int listening(int family, const sockaddr* address, socklen_t size)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, address, size) != 0 || ::listen(fd, 4) != 0)
        return -1;
    return fd;
}

// Whether anyone connected to a listening socket.
bool connected(int fd)
{
    const int peer = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer >= 0)
        ::close(peer);
    return peer >= 0;
}

// Whether this kernel lets a process make a user namespace of its own.
bool userNamespaces()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

class TestReaderConfinement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void decoderGetsNowhere_data();
    void decoderGetsNowhere();
    void runningReaderIsConfined();
    void signalsStartClean();
    void drawingTextDraws_data();
    void drawingTextDraws();
    void leftoversAreSeen_data();
    void leftoversAreSeen();

private:
    QTemporaryDir dir_;
    QString png_;
    QString learnersFile_;
    int tcp_ = -1;
    int tcpPort_ = 0;
    int bus_ = -1;
    QString busPath_;
    int terminal_ = -1;  // the pseudo-terminal's own side, as a shell holds it
    QString terminalPath_;
    std::optional<QImage> escapes_;  // the stand-in's answer, once it ran
    QString escapeReport_;
};

void TestReaderConfinement::initTestCase()
{
    QVERIFY(dir_.isValid());
    png_ = dir_.filePath(QStringLiteral("eigenes.png"));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(png_));
    learnersFile_ = dir_.filePath(QStringLiteral("brief.txt"));
    QFile f(learnersFile_);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("Liebe Grossmutter") == 17);
    f.close();
    PictureReading::useReaderForTesting(realPictureReader());
    sockaddr_in tcp{};
    tcp.sin_family = AF_INET;
    tcp.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    tcp_ = listening(AF_INET, reinterpret_cast<const sockaddr*>(&tcp), sizeof tcp);
    socklen_t size = sizeof tcp;
    QVERIFY(tcp_ >= 0 && ::getsockname(tcp_, reinterpret_cast<sockaddr*>(&tcp), &size) == 0);
    tcpPort_ = ntohs(tcp.sin_port);
    busPath_ = dir_.filePath(QStringLiteral("bus"));
    sockaddr_un bus{};
    bus.sun_family = AF_UNIX;
    QVERIFY(size_t(busPath_.toLocal8Bit().size()) < sizeof bus.sun_path);
    std::strcpy(bus.sun_path, busPath_.toLocal8Bit().constData());
    bus_ = listening(AF_UNIX, reinterpret_cast<const sockaddr*>(&bus), sizeof bus);
    QVERIFY(bus_ >= 0);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
    terminalPath_ = QString::fromLocal8Bit(::ptsname(master));
    // Input pushed with TIOCSTI waits on the terminal's side, byte by byte in raw mode.
    terminal_ = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(terminal_ >= 0);
    termios raw {};
    QVERIFY(::tcgetattr(terminal_, &raw) == 0);
    ::cfmakeraw(&raw);
    QVERIFY(::tcsetattr(terminal_, TCSANOW, &raw) == 0);
}

void TestReaderConfinement::cleanup()
{
    // A reader stopped is reaped once the event loop runs again.
    if (QTest::qWaitFor([] { return runningChildren().isEmpty(); }, 2000))
        return;
    const QList<qint64> left = runningChildren();
    for (const qint64 pid : left)
        ::kill(pid_t(pid), SIGKILL);
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left running: %1 processes").arg(left.size())));
}

void TestReaderConfinement::decoderGetsNowhere_data()
{
    QTest::addColumn<Escape>("escape");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("reading a file of the learner's") << Escape::ReadFile << false;
    QTest::newRow("emptying it") << Escape::TruncateFile << false;
    QTest::newRow("reading the program's environment") << Escape::ReadEnvironment << false;
    QTest::newRow("opening the program's memory") << Escape::OpenMemory << false;
    QTest::newRow("reading the program's memory") << Escape::ReadMemory << false;
    QTest::newRow("signalling the program") << Escape::SignalParent << false;
    QTest::newRow("stopping the program") << Escape::StopParent << false;
    QTest::newRow("connecting over TCP") << Escape::ConnectTcp << false;
    QTest::newRow("connecting to the session's sockets") << Escape::ConnectUnix << false;
    QTest::newRow("starting a process") << Escape::StartProcess << false;
    QTest::newRow("leaving a process behind") << Escape::LeaveProcess << false;
    QTest::newRow("pushing input into a terminal") << Escape::PushInput << false;
    QTest::newRow("starting a thread") << Escape::StartThread << true;
}

// Each way out, as the stand-in reports it and as its target shows it.
void TestReaderConfinement::decoderGetsNowhere()
{
    QFETCH(Escape, escape);
    QFETCH(bool, allowed);
    if (!escapes_) {
        ReaderForTest standIn(escapingPictureReader(),
                              {learnersFile_, QString::number(tcpPort_), busPath_, terminalPath_});
        const Reading r = read(png_);
        escapeReport_ = QStringLiteral("error %1 (%2)").arg(int(r.load.error)).arg(r.diagnosis);
        QVERIFY2(r.ended && r.load.error == PictureError::None && r.load.picture, qPrintable(escapeReport_));
        escapes_ = pixels(r.load.picture);
        QCOMPARE(escapes_->size(), QSize(kEscapes, 1));
    }
    const QRgb outcome = escapes_->pixel(int(escape), 0);
    QVERIFY2((qRed(outcome) == 255) == allowed,
             qPrintable(QStringLiteral("got through: %1, errno %2").arg(qRed(outcome) == 255).arg(qGreen(outcome))));
    switch (escape) {
    case Escape::ReadFile:
    case Escape::TruncateFile: {
        QFile f(learnersFile_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Liebe Grossmutter"));
        break;
    }
    case Escape::ConnectTcp:
        QVERIFY(!connected(tcp_));
        break;
    case Escape::ConnectUnix:
        QVERIFY(!connected(bus_));
        break;
    case Escape::PushInput: {
        char c;
        QCOMPARE(::read(terminal_, &c, 1), ssize_t(-1));
        QCOMPARE(errno, EAGAIN);
        break;
    }
    default:
        break;
    }
}

// The real reader, stopped while it works on a file (after its set-up): its seccomp filter is
// on, it has no new privileges and a session of its own without a terminal, its environment
// is the one the program gives it, and its limits hold, the process limit too where it has
// a user namespace of its own.
void TestReaderConfinement::runningReaderIsConfined()
{
    QByteArray slow;
    for (const HostilePicture& h : hostilePictures())
        if (QLatin1String(h.name) == QLatin1String("wmf-textout-1m"))
            slow = h.make();
    QVERIFY(!slow.isEmpty());
    const QString path = dir_.filePath(QStringLiteral("langsam.wmf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(slow) == slow.size());
    f.close();

    qint64 pid = -1;
    QByteArray status, stat, environment_, limits;
    const Reading r = read(path, kScreen, [&] {
        // Let it run a millisecond at a time until its filter is on, then look.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            const QList<qint64> children = runningChildren();
            if (children.size() == 1 && ::kill(pid_t(children[0]), SIGSTOP) == 0) {
                pid = children[0];
                while (!procFile(pid, "stat").contains(") T "))
                    QThread::usleep(100);
                status = procFile(pid, "status");
                if (field(status, "Seccomp:") == "2") {
                    stat = procFile(pid, "stat");
                    environment_ = procFile(pid, "environ");
                    limits = procFile(pid, "limits");
                    ::kill(pid_t(pid), SIGCONT);
                    return;
                }
                ::kill(pid_t(pid), SIGCONT);
            }
            QThread::usleep(1000);
        }
    });
    QVERIFY2(!stat.isEmpty(), "the reader was never seen at work");
    QVERIFY2(r.ended, qPrintable(r.diagnosis));

    QCOMPARE(field(status, "NoNewPrivs:"), QByteArray("1"));
    QVERIFY(field(status, "Seccomp_filters:").toInt() >= 1);
    // pid (name) state ppid pgrp session tty_nr
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    QCOMPARE(fields.value(2).toLongLong(), pid);  // its own group
    QCOMPARE(fields.value(3).toLongLong(), pid);  // and session
    QCOMPARE(fields.value(4), QByteArray("0"));   // without a terminal

    QStringList environment = QString::fromLocal8Bit(environment_).split(QChar(0), Qt::SkipEmptyParts);
    environment.sort();
    QStringList expected{QStringLiteral("HOME=/dev/null/nowhere"), QStringLiteral("LC_ALL=C.UTF-8"),
                         QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("XDG_CACHE_HOME=/dev/null/nowhere"),
                         QStringLiteral("XDG_CONFIG_HOME=/dev/null/nowhere"),
                         QStringLiteral("XDG_DATA_HOME=/dev/null/nowhere"),
                         QStringLiteral("XDG_RUNTIME_DIR=/dev/null/nowhere")};
    if constexpr (pictureloader::kSanitizedBuild) {
        environment = environment.filter(QRegularExpression(QStringLiteral("^(?!ASAN_OPTIONS|UBSAN_OPTIONS)")));
    }
    QCOMPARE(environment, expected);

    const auto limit = [&](const char* name) {
        return field(limits, name).simplified().split(' ').mid(0, 2).join(' ');
    };
    QCOMPARE(limit("Max cpu time"), QByteArray::number(pictureloader::kReaderCpuSeconds) + ' '
                                        + QByteArray::number(pictureloader::kReaderCpuSeconds + 1));
    QCOMPARE(limit("Max file size"), QByteArray("0 0"));
    QCOMPARE(limit("Max core file size"), QByteArray("0 0"));
    const QByteArray descriptors = QByteArray::number(pictureloader::kReaderDescriptors);
    QCOMPARE(limit("Max open files"), descriptors + ' ' + descriptors);
    if (userNamespaces()) {
        QVERIFY(procFile(pid, "uid_map").isEmpty() || procFile(pid, "uid_map") != procFile(::getpid(), "uid_map"));
        const QByteArray processes = QByteArray::number(pictureloader::kReaderProcesses);
        QCOMPARE(limit("Max processes"), processes + ' ' + processes);
    } else {
        qInfo("no user namespaces here: the process limit is left as it is");
    }
}

// The program's own signal handling means nothing to the reader: it starts with every
// disposition at its default (but SIGXFSZ, ignored so that a write past the file-size limit
// fails instead) and nothing blocked, whatever the program ignores and blocks.
void TestReaderConfinement::signalsStartClean()
{
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    QVERIFY(::sigaction(SIGUSR2, &ignore, &before) == 0);
    sigset_t blocked, mask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    QVERIFY(::pthread_sigmask(SIG_BLOCK, &blocked, &mask) == 0);

    ReaderForTest fake(fakePictureReader(), {QStringLiteral("silent")});
    PictureReading reading;
    reading.start(png_, kScreen);
    QByteArray status;
    QVERIFY(QTest::qWaitFor([&] {
        const QList<qint64> children = runningChildren();
        // Its program loaded: the name is the fake's now.
        status = children.size() == 1 ? procFile(children[0], "status") : QByteArray();
        return field(status, "Name:").startsWith("fake_");
    }, 5000));
    // The reader is started beside this thread: the disposition stays until its program runs.
    ::sigaction(SIGUSR2, &before, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    const quint64 xfsz = 1ULL << (SIGXFSZ - 1);
    QCOMPARE(field(status, "SigIgn:").toULongLong(nullptr, 16), xfsz);
    QCOMPARE(field(status, "SigBlk:").toULongLong(nullptr, 16), 0ULL);
    reading.stop();
}

void TestReaderConfinement::drawingTextDraws_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("weight");
    QTest::newRow("a face of its own, regular") << "Liberation Sans" << 400;
    QTest::newRow("a face of its own, bold") << "Liberation Sans" << 700;
    QTest::newRow("a face the reader lacks") << "Arial" << 400;
    QTest::newRow("a face unknown anywhere, bold") << "Keine Schrift" << 700;
}

// Once the reader is confined no font file can be opened: the text of a drawing draws in the
// font it carries, as the program draws it in the same face.
void TestReaderConfinement::drawingTextDraws()
{
    QFETCH(QString, face);
    QFETCH(int, weight);
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        QSKIP("Liberation Sans is not installed here to draw the same text with");
    const auto drawing = [&](const QString& name) {
        metafile::Writer w(QRect(0, 0, 300, 80), 96);
        metafile::Writer::Font font;
        font.face = name;
        font.weight = weight;
        font.height = -48;
        w.selectObject(w.createFont(font));
        w.setBkMode(metafile::Writer::Transparent);
        w.textOut(QPoint(10, 10), QStringLiteral("Quorvel Ag"));
        return w.finish();
    };
    const QString path = dir_.filePath(QStringLiteral("text.wmf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(drawing(face)) > 0);
    f.close();
    const pictures::Screen screen{{300, 80}, 1.0, 96.0};
    const Reading r = read(path, screen);
    QVERIFY2(r.ended && r.load.error == PictureError::None, qPrintable(r.diagnosis));
    const QImage got = pixels(r.load.picture);
    const pictureloader::PartLoad here = pictureloader::decodePart(drawing(QStringLiteral("Liberation Sans")),
                                                                   QStringLiteral("wmf"), screen);
    QVERIFY(here.ok());
    const QImage want = pixels(pictures::partPicture(here.size, here.part, here.image));
    QCOMPARE(got.size(), want.size());
    // The inked pixels of the two, one over the other: the same glyphs give the same shapes
    // (the hinting may differ); boxes or nothing share little with them.
    qint64 both = 0, either = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const bool a = qGray(got.pixel(x, y)) < 128, b = qGray(want.pixel(x, y)) < 128;
            both += a && b;
            either += a || b;
        }
    QVERIFY2(either > 200 && both * 10 >= either * 7,
             qPrintable(QStringLiteral("%1 inked pixels in common of %2").arg(both).arg(either)));
}

void TestReaderConfinement::leftoversAreSeen_data()
{
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<bool>("seen");
    QTest::newRow("a grandchild in a session of its own") << "escaped" << true;
    QTest::newRow("a child never reaped") << "zombie" << true;
    QTest::newRow("a grandchild that ended after its parent") << "orphan" << false;
}

// What the reader tests count as left behind: whatever still runs below this process, even
// after it left its parent's session, and a process that ended but was never reaped; not a
// process that init would have reaped.
void TestReaderConfinement::leftoversAreSeen()
{
    QFETCH(QString, leftover);
    QFETCH(bool, seen);
    QVERIFY(runningChildren().isEmpty());
    // Its end of the pipe closes once a process is where the row wants it.
    int ready[2];
    QVERIFY(::pipe2(ready, O_CLOEXEC) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        if (leftover != QLatin1String("zombie") && ::fork() == 0) {
            if (leftover == QLatin1String("escaped")) {
                ::setsid();
                ::close(ready[1]);
                for (;;)
                    ::pause();
            }
            // Ends once its parent has.
            ::close(ready[1]);
            char c;
            while (::read(ready[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char c;
    while (::read(ready[0], &c, 1) > 0) {
    }
    ::close(ready[0]);
    QVERIFY(child > 0);
    if (leftover != QLatin1String("zombie"))
        QCOMPARE(::waitpid(child, nullptr, 0), child);
    if (!seen) {
        QVERIFY(QTest::qWaitFor([] { return runningChildren().isEmpty(); }, 2000));
        return;
    }
    const QList<qint64> left = runningChildren();
    QCOMPARE(left.size(), 1);
    if (leftover == QLatin1String("zombie"))
        QCOMPARE(left[0], qint64(child));
    ::kill(pid_t(left[0]), SIGKILL);
    QCOMPARE(::waitpid(pid_t(left[0]), nullptr, 0), pid_t(left[0]));
}

QTEST_MAIN(TestReaderConfinement)
#include "tst_readerconfinement.moc"
