// The one read of outside files: only regular files within the bound, never waiting for a
// writer, also when the path changes under it; and the little-endian numbers in their bytes.
#include "files/childprocess.h"
#include "files/littleendian.h"
#include "files/regularfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using files::FileError;

Q_DECLARE_METATYPE(FileError)

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsRegularFilesOnly_data();
    void readsRegularFilesOnly();
    void descriptorOfAnotherKind_data();
    void descriptorOfAnotherKind();
    void fileGrownPastTheBound();
    void pathSwappedForAFifo();
    void readInAProcessOfItsOwn();
    void littleEndian();

private:
    QString write(const QString& name, const QByteArray& bytes) const;
    QString fifo(const QString& name) const;

    QTemporaryDir dir_;
};

QString TestFiles::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = dir_.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString TestFiles::fifo(const QString& name) const
{
    const QString path = dir_.filePath(name);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("cannot make the FIFO %s", qPrintable(path));
    return path;
}

void TestFiles::initTestCase() { QVERIFY(dir_.isValid()); }

void TestFiles::readsRegularFilesOnly_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<FileError>("error");
    QTest::addColumn<QByteArray>("bytes");       // what is read when there is no error
    QTest::addColumn<FileError>("openError");  // of the opening alone
    const auto row = [](const char* name, const QString& path, FileError error, const QByteArray& bytes = {},
                        qint64 maxBytes = 10) {
        QTest::newRow(name) << path << maxBytes << error << bytes << error;
    };

    const QString file = write(QStringLiteral("file"), "abc");
    row("regular file", file, FileError::None, "abc");
    row("empty file", write(QStringLiteral("empty"), {}), FileError::None);
    row("as large as the bound", write(QStringLiteral("ten"), QByteArray(10, 'x')), FileError::None,
        QByteArray(10, 'x'));
    row("one byte past the bound", write(QStringLiteral("eleven"), QByteArray(11, 'x')), FileError::TooLarge);
    row("larger bound", write(QStringLiteral("eleven2"), QByteArray(11, 'x')), FileError::None,
        QByteArray(11, 'x'), 11);
    QVERIFY(QFile::link(file, dir_.filePath(QStringLiteral("link"))));
    row("symbolic link to a file", dir_.filePath(QStringLiteral("link")), FileError::None, "abc");

    row("missing", dir_.filePath(QStringLiteral("none")), FileError::NotFound);
    row("a file as a folder", file + QStringLiteral("/x"), FileError::NotFound);
    QVERIFY(QFile::link(dir_.filePath(QStringLiteral("none")), dir_.filePath(QStringLiteral("dangling"))));
    row("dangling symbolic link", dir_.filePath(QStringLiteral("dangling")), FileError::NotFound);
    row("empty path", QString(), FileError::NotFound);
    // Cut at the NUL, the name would be the file's.
    row("NUL after a file's name", file + QChar(0) + QStringLiteral("more"), FileError::NotFound);

    row("folder", dir_.path(), FileError::NotRegularFile);
    // Opening a FIFO that no one writes would wait for ever.
    const QString quiet = fifo(QStringLiteral("fifo"));
    row("FIFO that never writes", quiet, FileError::NotRegularFile);
    QVERIFY(QFile::link(quiet, dir_.filePath(QStringLiteral("tofifo"))));
    row("symbolic link to a FIFO", dir_.filePath(QStringLiteral("tofifo")), FileError::NotRegularFile);
    row("device", QStringLiteral("/dev/zero"), FileError::NotRegularFile);

    // A regular file that opens but whose reading fails, also for root: the process's memory
    // from address 0.
    QTest::newRow("read fails") << QStringLiteral("/proc/self/mem") << qint64(10) << FileError::Unreadable
                                << QByteArray() << FileError::None;
    if (::geteuid() != 0) {  // root may open any file
        const QString closed = write(QStringLiteral("closed"), "abc");
        QVERIFY(QFile::setPermissions(closed, {}));
        row("no permission", closed, FileError::Unreadable);
    }
}

void TestFiles::readsRegularFilesOnly()
{
    QFETCH(QString, path);
    QFETCH(qint64, maxBytes);
    QFETCH(FileError, error);
    QFETCH(QByteArray, bytes);
    QFETCH(FileError, openError);

    QByteArray read("untouched");
    QCOMPARE(files::readRegularFile(path, maxBytes, &read), error);
    QCOMPARE(read, error == FileError::None ? bytes : QByteArray("untouched"));

    int fd = -2;
    QCOMPARE(files::openRegularFile(files::encodedName(path).constData(), maxBytes, &fd), openError);
    if (openError == FileError::None) {
        QVERIFY(fd >= 0);
        QCOMPARE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
        ::close(fd);
    } else {
        QCOMPARE(fd, -1);
    }
}

// What the picture reader gets as its input may be of any kind; nothing but a regular file is read.
void TestFiles::descriptorOfAnotherKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe that never writes") << QStringLiteral("pipe");
    QTest::newRow("FIFO that never writes") << QStringLiteral("fifo");
    QTest::newRow("device") << QStringLiteral("device");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestFiles::descriptorOfAnotherKind()
{
    QFETCH(QString, kind);
    int fd = -1, other = -1;
    if (kind == u"pipe") {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        fd = fds[0];
        other = fds[1];  // kept open: a read would wait
    } else if (kind == u"fifo") {
        // Read and write: the open does not wait, and a read would.
        fd = ::open(QFile::encodeName(fifo(QStringLiteral("fifo-fd"))).constData(), O_RDWR);
    } else if (kind == u"device") {
        fd = ::open("/dev/zero", O_RDONLY);
    } else {
        fd = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
    }
    QVERIFY(fd >= 0);
    QByteArray read("untouched");
    QCOMPARE(files::readAll(fd, 10, &read), FileError::NotRegularFile);
    QCOMPARE(read, QByteArray("untouched"));
    ::close(fd);
    if (other >= 0)
        ::close(other);
}

// A file that grows past the bound between the opening and the reading is not read.
void TestFiles::fileGrownPastTheBound()
{
    const QString path = write(QStringLiteral("growing"), "abc");
    int fd = -1;
    QCOMPARE(files::openRegularFile(files::encodedName(path).constData(), 10, &fd), FileError::None);
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    QCOMPARE(f.write(QByteArray(8, 'x')), qint64(8));
    f.close();
    QByteArray read;
    QCOMPARE(files::readAll(fd, 10, &read), FileError::TooLarge);
    QCOMPARE(files::readAll(fd, 11, &read), FileError::None);
    ::close(fd);
    QCOMPARE(read, QByteArray("abcxxxxxxxx"));
}

// The path is turned between a file and a FIFO as fast as it goes while it is read: the FIFO
// put in place between the look at the path and the opening is never waited on, and what is
// read is the file's bytes or nothing.
void TestFiles::pathSwappedForAFifo()
{
    const QString file = write(QStringLiteral("swapfile"), "abc");
    const QString quiet = fifo(QStringLiteral("swapfifo"));
    const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("swapped")));
    const QByteArray next = QFile::encodeName(dir_.filePath(QStringLiteral("swapped.next")));
    const QByteArray targets[2] = {QFile::encodeName(file), QFile::encodeName(quiet)};
    QCOMPARE(::symlink(targets[0].constData(), path.constData()), 0);

    std::atomic<bool> done{false};
    std::thread swapper([&] {
        for (int i = 1; !done; ++i) {
            ::unlink(next.constData());
            if (::symlink(targets[i % 2].constData(), next.constData()) == 0)
                ::rename(next.constData(), path.constData());
        }
    });
    constexpr int kReads = 5000;
    auto reads = std::async(std::launch::async, [&] {
        int read = 0, refused = 0, wrong = 0;
        for (int i = 0; i < kReads; ++i) {
            QByteArray bytes;
            const FileError e = files::readRegularFile(QFile::decodeName(path), 10, &bytes);
            if (e == FileError::None && bytes == "abc")
                ++read;
            else if (e == FileError::NotRegularFile || e == FileError::NotFound)
                ++refused;
            else
                ++wrong;
        }
        return std::array<int, 3>{read, refused, wrong};
    });
    const bool finished = reads.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    done = true;
    swapper.join();
    if (!finished) {
        // A read waits for a writer of the FIFO: give it one, so that the test can end.
        const int w = ::open(targets[1].constData(), O_WRONLY | O_NONBLOCK);
        reads.wait();
        if (w >= 0)
            ::close(w);
        QFAIL("a read waited for a writer of the FIFO");
    }
    const auto [read, refused, wrong] = reads.get();
    qInfo("%d reads of the file, %d refused", read, refused);
    QCOMPARE(wrong, 0);
    QCOMPARE(read + refused, kReads);
}

// A share that stops answering holds the process that reads, never this one: the file is read by
// a child, which is reaped afterwards.
void TestFiles::readInAProcessOfItsOwn()
{
    for (int i = 0; i < 20; ++i) {
        QByteArray bytes;
        QCOMPARE(files::readRegularFile(QStringLiteral("/proc/self/stat"), 4096, &bytes), FileError::None);
        // pid (name) state ppid ...
        const QList<QByteArray> rest = bytes.mid(bytes.lastIndexOf(')') + 2).split(' ');
        QVERIFY2(rest.size() > 1, bytes.constData());
        QVERIFY(bytes.left(bytes.indexOf(' ')).toLongLong() != ::getpid());
        QCOMPARE(rest[1].toLongLong(), qint64(::getpid()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            siginfo_t info {};
            return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0 && errno == ECHILD;
        }(),
        10000);
}

void TestFiles::littleEndian()
{
    const QByteArray bytes = QByteArray::fromHex("0102a1b2c3d4ff");
    QCOMPARE(files::le16(bytes, 0), quint16(0x0201));
    QCOMPARE(files::le16(bytes, 5), quint16(0xffd4));
    QCOMPARE(qint16(files::le16(bytes, 5)), qint16(-44));
    QCOMPARE(files::le32(bytes, 1), quint32(0xc3b2a102));
    QCOMPARE(files::le32(bytes.constData() + 3), quint32(0xffd4c3b2));
    QCOMPARE(files::le16(reinterpret_cast<const uchar*>(bytes.constData()) + 1), quint16(0xa102));
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
